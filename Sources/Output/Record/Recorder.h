#pragma once
// Records the program while armed: Matroska through an ffmpeg child (one file or segments, an
// optional audio-only M4A beside it), MP4 and MOV in-process through MediaWriter, either
// passing the program's H.264 through or, with the codec "hevc", encoding the converted
// program pictures (`raw`) to HEVC and ignoring the H.264 frames. Survives
// interruptions: a crashed child or a failed writer restarts into new files, and `files` keeps
// growing. No file is ever overwritten: a name in use gets "-2", "-3"….
// Main thread, except the media entry points and the writers, which belong to the mux queue.
#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/EncodedFrame.h"
#include "Platform/Dispatch/Dispatch.h"

using json = nlohmann::json;
struct AVFrame;
class FFmpegFeed;
class MediaWriter;

class Recorder {
 public:
  explicit Recorder(SerialQueue& q);
  ~Recorder();

  void arm(const json& cfg, const std::string& dir);
  void disarm();
  void tryStart();
  void reroute();
  void refreshFiles();
  int64_t bytes() const;

  // Media entry points, on the mux queue.
  void video(const EncodedFrame& frame);
  void audio(const AudioChunk& chunk);
  // One converted program picture (NV12 at the output size, shared: never written to) and its
  // presentation time on the clock of `video`. Used only while `wantsRaw` holds.
  void raw(std::shared_ptr<AVFrame> nv12, double pts);
  // Whether the frame path should hand its converted pictures to `raw`: armed, MP4 or MOV,
  // codec "hevc". Any thread.
  bool wantsRaw() const;
  // A separate recording size; the output never asks for one.
  bool sizedRecord() const { return false; }

  bool armed() const { return armed_; }
  const std::vector<std::string>& files() const { return files_; }
  const std::string& error() const { return error_; }
  std::optional<double> startedAt() const { return startedAt_; }
  // Pictures in the file the recording closed last (MP4 and MOV); any thread.
  int64_t closedPictures() const { return closedPictures_; }
  std::string format() const;
  std::optional<std::string> testBase;
  std::atomic<int> mix{0};

  std::function<bool()> hasInput = [] { return false; };
  std::function<std::pair<int, int>()> size = [] { return std::make_pair(1920, 1080); };
  std::function<void()> onChange;
  std::function<void(const std::string& line, bool problem)> onLog;
  std::function<void(const std::string& message)> onError;
  std::function<std::optional<std::string>()> ffmpeg;  // FFmpeg::path; tests replace it
  std::vector<std::string> hevcEncoders;  // HEVC encoders tried in order; set before arming

  // A base name whose files do not exist yet: `base`, else base-2, base-3….
  static std::string uniqueBase(const std::string& dir, const std::string& base, const std::string& ext);
  // The ffmpeg output arguments of a Matroska recording.
  static std::vector<std::string> matroskaArgs(const json& cfg, const std::string& dir, const std::string& base);

 private:
  void startFFmpeg();
  void closeAll();  // mux queue
  void report(const std::string& user, const std::optional<std::string>& logText);
  void scheduleRestart(double delay);
  void changed();
  // Opens the next file at `pts`: pass-through from the key frame `key`, or HEVC at the
  // picture size when `key` is nothing. Mux queue.
  void openWriters(double pts, const EncodedFrame* key, int width = 0, int height = 0);
  bool rotateDue(double pts) const;  // mux queue
  void writerFailed();                        // mux queue
  void addFiles(const std::vector<std::string>& paths);

  SerialQueue& q_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool armed_ = false;
  std::atomic<bool> armedQ_{false};  // what the mux queue sees
  std::atomic<bool> hevc_{false};    // the recording encodes pictures to HEVC (set by arm)
  std::atomic<int64_t> closedPictures_{0};  // set on the mux queue
  std::optional<double> startedAt_;
  std::vector<std::string> files_;
  std::string error_;
  bool told_ = false;
  json cfg_ = json::object();
  std::string dir_;
  std::string base_;
  Timer restart_;
  // Mux queue only.
  std::shared_ptr<FFmpegFeed> feed_;
  std::shared_ptr<FFmpegFeed> mainFeed_;  // main thread: the child the exit handler checks against
  std::unique_ptr<MediaWriter> writer_;
  std::unique_ptr<MediaWriter> audioWriter_;
  std::optional<double> segStart_;
  int segIndex_ = 0;
  int openFails_ = 0;
  double retryAt_ = 0;
  std::string qFormat_;
  double qSegmentMin_ = 0;
  bool qAudioOnly_ = false;
  bool qHevc_ = false;
  int qKbps_ = 6000;
  std::pair<int, int> qSize_{1920, 1080};
  bool qDropsTold_ = false;
  std::string qBase_, qDir_;
};
