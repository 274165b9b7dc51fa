#pragma once
// The HEVC encoder of recordings that re-encode the program: VA-API when the machine has a
// render node, else x265 at its fastest preset (no B-frames, so packets come out in order and
// decode time equals presentation time). A key frame every 60 pictures, parameter sets in the
// stream header (what MP4 and MOV keep in their sample description). Not thread-safe: one
// thread drives it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVBufferRef;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class HevcEncoder {
 public:
  static constexpr int timeScale = 90000;  // units of the pts handed in and out
  static constexpr int keyInterval = 60;
  static std::vector<std::string> defaultBackends();
  // The first backend that opens at `width` x `height` and `kbps`; nothing (and `why`) when none does.
  static std::unique_ptr<HevcEncoder> open(int width, int height, int kbps,
                                           const std::vector<std::string>& backends = defaultBackends(),
                                           std::string* why = nullptr);
  ~HevcEncoder();

  using Sink = std::function<bool(AVPacket* pkt)>;  // false stops the drain
  // Encodes one NV12 picture of the encoder's size stamped `pts` (timeScale units); each packet
  // that comes out goes to `out`. Returns 0 or a negative AVERROR.
  int encode(const AVFrame* nv12, int64_t pts, const Sink& out);
  // Drains what the encoder still holds; the encoder takes no pictures afterwards.
  int flush(const Sink& out);
  const AVCodecContext* context() const { return ctx_; }
  const std::string& name() const { return name_; }
  int width() const;
  int height() const;

 private:
  HevcEncoder() = default;
  bool tryOpen(const std::string& name, int width, int height, int kbps, std::string* why);
  int drain(const Sink& out);

  AVCodecContext* ctx_ = nullptr;
  AVBufferRef* device_ = nullptr;
  AVFrame* pic_ = nullptr;  // the picture handed to the codec (planar copy or GPU surface)
  std::string name_;
};
