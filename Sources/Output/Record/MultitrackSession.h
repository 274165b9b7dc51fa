#pragma once
// One multitrack recording: its folder, its track files, the channels' stem taps and its drain
// timer. Each recording is a session of its own, so a new recording that starts while an
// earlier one is still closing shares nothing with it and loses nothing. Files are written on
// the shared write queue only; start and stop run on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Platform/Dispatch/Dispatch.h"

class MediaWriter;
class StemTap;

class MultitrackSession : public ProgramAudioSink, public std::enable_shared_from_this<MultitrackSession> {
 public:
  static constexpr int kbps = 256;
  // One channel to record: the mixer channel's id (its stem slot) and name.
  struct Channel {
    std::string id, name;
  };
  struct Track {
    std::string title;  // "1 Program", "2 <channel name>"…
    std::string path;
    std::string channelId;            // empty for the program track
    std::shared_ptr<StemTap> tap;     // nothing for the program track
    std::unique_ptr<MediaWriter> file;  // write queue; empty after a write error and once closed
    std::optional<double> startHost;  // write queue: host time of the first frame written
    int64_t frames = 0;               // write queue
  };
  // What a closed recording kept (tracks with sound, in order).
  struct Kept {
    std::string title, path;
    std::optional<double> startHost;
    int64_t frames = 0;
  };

  // Opens the program track and one track per channel in `dir` (which exists). Nothing when no
  // file opens. `q` outlives every session.
  static std::shared_ptr<MultitrackSession> open(const std::string& dir, const std::vector<Channel>& channels,
                                                 SerialQueue& q);
  ~MultitrackSession() override;

  // Main thread: taps go live in the mixer, the program mix is taken, the drain timer runs.
  // `attach(channelId, tap)` publishes a tap to the render thread (nothing detaches it).
  using Attach = std::function<void(const std::string& channelId, std::shared_ptr<StemTap> tap)>;
  void begin(Attach attach);
  // Main thread: detaches everything, then closes the files on the write queue; `closed` gets
  // the tracks that kept sound (their empty files are deleted) on the main thread.
  void end(Attach attach, std::function<void(std::vector<Kept>)> closed);

  const std::string& dir() const { return dir_; }
  std::vector<std::string> titles() const;

  // "Program audio" thread: hands the chunk to the write queue.
  void programAudio(const AudioChunk& chunk) override;
  // Write queue: every tap's waiting sound into its file.
  void drainTaps();

 private:
  MultitrackSession(std::string dir, SerialQueue& q);
  void write(Track& t, const float* interleaved, int frames, double host);

  std::string dir_;
  SerialQueue& q_;
  std::vector<std::shared_ptr<Track>> tracks_;  // fixed once open; their files are the queue's
  std::vector<float> scratch_;                  // the queue's transfer buffer
  Timer drain_;
  std::atomic<bool> drainQueued_{false};
  std::atomic<bool> open_{false};  // program audio is taken
};
