#pragma once
// One ffmpeg child fed with the program: the encoded H.264 video as an IVF stream on its
// standard input and the program audio as raw f32le (48 kHz stereo) on descriptor 3. Its
// progress report ("-progress pipe:1") and its log (standard error) come back as events on
// the main thread. The encoder never waits: writes run on two queues of the feed's own, and a
// queue holding too much drops new data (video then resumes at the next key frame).
// A feed that streams gives the child no address: the child writes its muxed output to
// descriptor 4 ("pipe:4") and a network leg of the program sends it to `sendTo`.
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/EncodedFrame.h"

class NetworkLeg;
class SerialQueue;
class QSocketNotifier;
namespace ChildProcess {
class Watch;
}

class FFmpegFeed : public std::enable_shared_from_this<FFmpegFeed> {
 public:
  static constexpr size_t pendingLimit = 8'000'000;

  // Starts the child; nothing when the pipes or the spawn fail. Main thread.
  static std::shared_ptr<FFmpegFeed> start(const std::string& ffmpeg, const std::vector<std::string>& outputArgs,
                                           int width, int height, const std::vector<std::string>& extraInput = {},
                                           const std::string& sendTo = {});
  // The output target a streaming child writes to.
  static constexpr const char* streamPipe = "pipe:4";
  // The whole argument vector of a child (argv[0] included).
  static std::vector<std::string> commandLine(const std::string& ffmpeg, const std::vector<std::string>& extraInput,
                                              const std::vector<std::string>& outputArgs);
  static std::vector<uint8_t> ivfHeader(int width, int height);
  static bool isNoise(const std::string& line);
  ~FFmpegFeed();

  // Media entry points; calls for one feed must not overlap (the output's mux queue).
  void video(const EncodedFrame& frame);
  void audio(const AudioChunk& chunk);
  // Closes the inputs; SIGINT after `grace` seconds, SIGKILL two seconds later. Main thread.
  void stop(double grace);
  // Closes the inputs, drops the network leg at once and sends the signal now. Any thread.
  void terminate(int signal);

  pid_t pid() const { return pid_; }
  bool exited() const { return exited_; }
  std::function<void(const std::map<std::string, std::string>&)> onProgress;
  std::function<void(const std::string&)> onLine;
  std::function<void(int code)> onExit;
  std::atomic<int> mix{0};
  // CPU seconds of the program's network leg so far (0 without one).
  double networkCpuSeconds() const;

  // Exposed for tests of the write path.
  size_t pending(bool video) const;
  int64_t audioFramesSent() const { return audioSent_; }

  struct Pipe;  // one input pipe with its queue and pending count

 private:
  FFmpegFeed() = default;
  void write(std::vector<uint8_t> data, bool isVideo);
  void closeInputs();
  void readLines(int fd, bool progress);
  void progressLine(const std::string& line);
  void logLine(const std::string& line);
  void legEnded();
  void exitedWith(int code);

  pid_t pid_ = 0;
  int width_ = 0, height_ = 0;
  std::shared_ptr<Pipe> v_, a_;
  mutable std::mutex lock_;
  std::optional<double> t0_;
  bool needKey_ = true;
  bool closed_ = false;
  int64_t lastTs_ = -1;
  int64_t audioSent_ = 0;
  int64_t owedSilence_ = 0;  // audio frames dropped on a full pipe, made up before the next write
  bool exited_ = false;
  std::shared_ptr<FFmpegFeed> alive_;
  std::shared_ptr<ChildProcess::Watch> watch_;
  std::shared_ptr<NetworkLeg> leg_;
  struct Reader;
  std::unique_ptr<Reader> out_, err_;
  std::map<std::string, std::string> progress_;
};
