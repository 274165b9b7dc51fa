#pragma once
// The program's one H.264 encoder, shared by every consumer: the first of VA-API, NVENC and
// x264 (veryfast, zerolatency) that opens. No B-frames, key frames on the output's cadence or
// on demand, the frame rate set explicitly, output normalised to Annex B. Frames are encoded on
// the encoder's own thread; `encode` never blocks the caller.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Output/EncodedFrame.h"
#include "Output/Encode/AnnexB.h"

struct AVFrame;
struct AVCodecContext;
struct AVBufferRef;
class SerialQueue;

class VideoEncoder {
 public:
  // Backends tried in order; `backends` can narrow the list (tests, benchmarks).
  static std::vector<std::string> defaultBackends();
  // Makes an encoder and its session; nothing when no backend opens.
  static std::unique_ptr<VideoEncoder> create(int width, int height, int fps, int kbps,
                                              std::vector<std::string> backends = defaultBackends());
  ~VideoEncoder();

  bool make();
  void invalidate();
  // Submits one NV12 frame stamped `pts` (seconds). Frames without a session are dropped.
  void encode(std::shared_ptr<AVFrame> frame, double pts);
  // Applies `kbps` to the running session.
  void applyRate();
  // Blocks until every submitted frame has come out (tests, end of a benchmark).
  void flushQueue();

  // The key-frame interval in frames for the current `gopSec`.
  int gopFrames() const;
  bool hasSession() const;
  int inFlight() const { return inFlight_.load(); }
  // "libx264", "h264_vaapi" or "h264_nvenc" while a session runs, else empty.
  std::string backend() const;
  bool hardware() const;
  // Words for people: "H.264 hardware (VA-API)", "H.264 software (x264)"…
  std::string describe() const;

  const int width, height, fps;
  std::atomic<int> kbps;
  std::atomic<double> gopSec{2.0};
  std::atomic<bool> forceKey{true};
  std::atomic<int64_t> n{0};
  std::function<void(const EncodedFrame&)> onFrame;  // on the encoder's thread
  std::function<void(int status)> onError;           // once per session generation

 private:
  VideoEncoder(int w, int h, int fps, int kbps, std::vector<std::string> backends);
  bool open(const std::string& name);
  void close();
  void run(std::shared_ptr<AVFrame> frame, double pts, bool key, int64_t gen);
  void drain(int64_t gen);
  void report(int status, int64_t gen);

  std::vector<std::string> backends_;
  std::unique_ptr<SerialQueue> q_;
  mutable std::mutex lock_;  // guards ctx_ pointer identity, gen_, reported_, name_
  AVCodecContext* ctx_ = nullptr;
  AVBufferRef* hwDevice_ = nullptr;
  std::string name_;
  int64_t gen_ = 0;
  bool reported_ = false;
  std::atomic<int> inFlight_{0};
  int64_t counter_ = 0;              // encoder-side pts (frame index), encoder thread only
  std::deque<std::pair<int64_t, double>> stamps_;  // encoder pts -> our pts, encoder thread only
  AnnexB annexB_;
};
