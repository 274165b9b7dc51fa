#pragma once
// The live output of the studio: owns the encoder, the relay manager (one ffmpeg relay per
// destination) and the recorder, decides when a program frame is encoded, fans encoded video
// and program audio out on its "output.mux" queue, and keeps the output log. Main thread
// unless a member says otherwise.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/EncodedFrame.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Settings/Destination.h"
#include "Platform/Dispatch/Dispatch.h"

using json = nlohmann::json;
class Activity;
class Recorder;
class VideoEncoder;
class AvFramePool;
class TestPattern;
class ProgramConverter;
class NDIOutput;
class CommandBuffer;
class GpuTexture;
using TexturePtr = std::shared_ptr<GpuTexture>;
struct AVFrame;

class Output {
 public:
  struct LogEntry {
    double time;  // wall seconds
    std::string tag, line;
    bool error;
  };
  static Output& shared();
  // The shared output when it has been made, else nothing (the quit path makes none).
  static Output* ifMade();
  Output();
  ~Output();

  bool start(std::optional<int> bitrate = std::nullopt);
  void stop();
  std::pair<int, int> size() const;
  std::string statusTip() const;
  void addLog(const std::string& tag, const std::string& line, bool error);
  void changed();
  static void notify(const std::string& title, const std::string& body);
  void encoderFailed(int status);
  // Changes the running encoder's bitrate (100-50,000 kbps); without an encoder a user's
  // change is stored as the setting instead. True when the running encoder changed.
  bool setBitrate(int kbps, bool fromAutopilot = false);

  // Going live and ending the stream.
  std::vector<Destination> readyDestinations() const;
  void goLive(const std::vector<std::string>& ids);
  void goLive(const std::vector<Destination>& destinations);
  void endStream();
  void recordViewers(const std::string& id, int count);
  // The relay of a destination: its own, else the cloud relay's view of it.
  std::shared_ptr<RelayManager::Entry> relayEntry(const std::string& id) const;
  void startRecording();
  void stopRecording();
  // The quit: ends the relays and the recording and stops, waiting at most `seconds` for the
  // recording's last writes. What to journal ("recording closed with 240 frames"); nothing
  // when nothing was recording.
  std::optional<std::string> close(double seconds);

  RelayManager& relays() { return *relays_; }
  // The program sent to NDI; synced when the output starts and stops, fed every paced frame.
  const std::unique_ptr<NDIOutput> ndi;
  Recorder& recorder();
  SerialQueue& mux() { return *mux_; }
  std::shared_ptr<VideoEncoder> encoder() const;

  bool running = false;
  std::string error;
  std::deque<LogEntry> log;
  std::vector<std::function<void()>> onChange;
  // Shows a short notice over the window (text, kind name: "error", "guess"…); the shell sets it.
  std::function<void(const std::string& text, const std::string& kind)> toast;
  const int fps = 30;
  std::optional<json> session;
  std::atomic<int64_t> framesSent{0}, framesSkipped{0};
  std::optional<double> startedAt;
  std::atomic<double> gopSec{2.0};
  std::mutex statLock;
  int64_t encBytes = 0, encFrames = 0;
  static inline double dueSlack = 0.004;
  // A fixed program size (tests, benchmarks); otherwise the studio's size.
  std::optional<std::pair<int, int>> sizeOverride;
  // The picture encoded while the engine gives none: the test pattern. Called on the
  // converter thread with an NV12 frame of the output size and the frame number.
  std::function<void(AVFrame*, int64_t)> paint;
  // Replacements of what goes out, set by the slate: a picture for the program texture (nothing
  // = the program itself) and a chunk for the program sound (called on the "Program audio"
  // thread). `frameDue` is the due time of the frame being made, set only while
  // `frameOverride` runs.
  using AudioOverride = std::function<std::optional<AudioChunk>(const AudioChunk&)>;
  std::function<TexturePtr(GpuTexture& program)> frameOverride;
  void setAudioOverride(AudioOverride fn);
  // The streamer capture's picture and sound, asked after the slate's and before the program.
  std::function<TexturePtr()> captureFrame;
  void setCaptureAudio(AudioOverride fn);
  std::optional<double> frameDue;
  // Stream mix row per destination id and for the recording ("rec"), from the audio engine's
  // routing; 0 (the main mix) for anything not listed. Running feeds and the recorder follow.
  void setMixes(std::map<std::string, int> mixes);
  int mixFor(const std::string& id) const;

  // The frame path, public for tests: one due-time decision at `now`, for the engine's program
  // picture in its command buffer, or for the test pattern when there is no engine.
  void programFrame(double now, CommandBuffer* cb = nullptr, GpuTexture* program = nullptr);
  void programAudio(const AudioChunk& chunk);  // "Program audio" thread
  double nextDue() const { return nextDue_; }
  int inGPU() const { return inGPU_.load(); }
  bool encodeIdle() const { return encodeIdle_; }

 private:
  void wire();
  void relayChanged();
  void hook();
  void tickEngine();
  void startClock();
  void clockStep();
  void catchUp(double after);
  void convertProgram(GpuTexture& program, CommandBuffer& cb, std::shared_ptr<VideoEncoder> enc, std::shared_ptr<AVFrame> frame,
                      double due, TexturePtr keep);
  void paintPattern(std::shared_ptr<VideoEncoder> enc, std::shared_ptr<AVFrame> frame, double due);
  void encodeAndRecord(const std::shared_ptr<VideoEncoder>& enc, const std::shared_ptr<AVFrame>& frame, double due, bool raw);
  void fanOut(const EncodedFrame& frame);  // mux queue
  void startFailed(const std::string& message);
  void keepAwake(bool on);

  std::unique_ptr<SerialQueue> mux_;
  std::unique_ptr<SerialQueue> convert_;
  std::unique_ptr<RelayManager> relays_;
  std::unique_ptr<Recorder> recorder_;
  mutable std::mutex encLock_;
  std::shared_ptr<VideoEncoder> encoder_;
  std::shared_ptr<AvFramePool> pool_;
  std::shared_ptr<TestPattern> pattern_;
  std::shared_ptr<ProgramAudioSink> sink_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<ProgramConverter> converter_;  // made on first need, kept
  // The last program picture converted, by texture and version: an unchanged program is not
  // converted again, its frame goes to the encoder once more.
  struct Converted {
    const GpuTexture* program = nullptr;
    uint64_t version = 0;
    std::shared_ptr<AVFrame> frame;
  };
  Converted converted_;
  bool hooked_ = false;                          // the engine hook is installed (once)
  bool tickFromClock_ = false;                   // the engine tick under way is the output clock's
  bool catchUpQueued_ = false;
  Timer catchUp_;
  double nextDue_ = 0;
  double lastTick_ = 0;
  double lastLinkTick_ = 0;
  bool encodeIdle_ = false;
  std::atomic<int> inGPU_{0};
  Timer clock_;
  int encFails_ = 0;
  bool encRestartPending_ = false;
  std::optional<double> lastEncFail_;
  std::map<std::string, std::string> lastRelayStatus_;
  std::map<std::string, int> mixes_;
  std::mutex overrideLock_;
  std::shared_ptr<const AudioOverride> audioOverride_;  // swapped whole under overrideLock_
  std::shared_ptr<const AudioOverride> captureAudio_;   // the same
  std::shared_ptr<Activity> awake_;  // the streaming keep-awake activity, held while relays exist
};
