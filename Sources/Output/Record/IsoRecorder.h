#pragma once
// ISO recording: the picture of every live camera-like source, each to its own MP4 (H.264,
// 12 Mbit/s, High, key frame every 60, no B-frames, fragmented every key frame, no sound), at
// 30 frames a second on the shared clock while the program is switched as usual. The source
// pictures are converted to NV12 in the engine's command buffer of the frame; each track has its
// own encoder, and its writer runs on the "iso.write" queue. One shared instance; main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Dispatch/Dispatch.h"

class CommandBuffer;
class AvFramePool;
class MediaWriter;
class ProgramConverter;
class VideoEncoder;
struct EncodedFrame;

class IsoRecorder {
 public:
  static IsoRecorder& shared();
  static constexpr double fps = 30;
  static constexpr int kbps = 12000;
  // The source types that are recorded.
  static const std::set<std::string>& kinds();
  // The picture size a texture records at: at least 2, even.
  static int evenSize(int n);
  // "iso-timing: <name> frames=… expected=… (span … s) missing=… duplicated=… pts step min=… max=… ms"
  // for the frame times of one track, or "iso-timing: <name> frames=<n>" with fewer than two.
  static std::string timingLine(const std::string& name, int64_t frames, const std::vector<double>& pts);

  struct Track {
    std::string id, name, path;
    int w = 0, h = 0;
    std::unique_ptr<VideoEncoder> encoder;
    std::unique_ptr<AvFramePool> pool;
    std::unique_ptr<MediaWriter> writer;  // "iso.write"; opened at the first key frame
    std::atomic<int> inGpu{0};            // conversions not yet handed to the encoder
    std::atomic<int64_t> frames{0};       // frames written
    std::atomic<bool> failed{false};      // the writer failed ("iso.write" sets it)
    std::vector<double> pts;              // "iso.write": times of written frames, in timing-log runs
    bool reported = false;                // main thread
    int pending() const;
    ~Track();
  };

  // Nothing on success or while recording, else one sentence for the operator.
  std::optional<std::string> start(std::optional<std::string> base = std::nullopt);
  // `done(folder, files kept)` on the main thread once every file is closed.
  void stop(std::function<void(std::optional<std::string> dir, int kept)> done = nullptr);

  bool on() const { return on_; }
  // The recorder's own frame clock runs (it ticks the engine when no display tick came).
  bool clockRunning() const { return clock_.active(); }
  const std::string& dir() const { return dir_; }
  const std::vector<std::shared_ptr<Track>>& tracks() const { return tracks_; }
  // After the last stop: tracks whose file was kept although their writer failed, and those
  // that had started and left nothing.
  std::vector<std::string> lastPartial, lastLost, failedNames;
  int64_t skipped = 0;
  std::vector<std::function<void()>> onChange;

 private:
  IsoRecorder();
  void frame(CommandBuffer& cb);
  void clockStep();
  void take(const std::shared_ptr<Track>& t, CommandBuffer& cb, double due);
  void written(const std::shared_ptr<Track>& t, const EncodedFrame& f);
  void report(const std::shared_ptr<Track>& t, const std::string& error);
  void changed();

  bool on_ = false;
  bool hooked_ = false;
  std::string dir_;
  double nextDue_ = 0;
  double lastFrame_ = 0;  // when the engine last made a frame
  std::vector<std::shared_ptr<Track>> tracks_;
  std::unique_ptr<ProgramConverter> converter_;
  Timer clock_;
  std::unique_ptr<SerialQueue> q_;  // "iso.write"
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
