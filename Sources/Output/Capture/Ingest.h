#pragma once
// One ffmpeg child that makes the capture's picture and sound: either a test pattern with a
// tone, or a listener an outside encoder publishes RTMP to. The child scales and pads the
// picture to a fixed size and writes raw BGRA frames on its fd 1, 48 kHz stereo float sound on
// fd 3 and its log on fd 2; reader threads push the frames into a live source and the sound
// into an audio feed. Whenever the child ends it is started again, until `stop`.
//
// Threads: everything but the readers runs on the main thread. The readers hold the ingest
// weakly and belong to `Workers`; the picture target is swapped under a lock because the
// picture reader reads it.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioFeed;
class FramePool;
class LiveSource;
namespace ChildProcess {
class Watch;
}

class Ingest : public std::enable_shared_from_this<Ingest> {
 public:
  // What the child reads and how its sound is chosen.
  struct Setup {
    std::vector<std::string> input;  // empty: listen for an encoder at `address`
    std::string videoFilter;         // put in front of the scale filter; empty or ending in ","
    std::string audioMap;
    std::vector<std::string> audioFilter;
  };
  static Setup testPattern();
  static Setup listener();

  Ingest(int width, int height, std::shared_ptr<LiveSource> video, std::shared_ptr<AudioFeed> audio, Setup setup,
         std::string address);
  ~Ingest();

  // Status and log lines, on the main thread (text, is an error).
  std::function<void(const std::string&, bool)> onLog;
  // Main thread, after a child ended while the ingest runs, before the next start is scheduled.
  std::function<void()> onEnded;

  // Starts a child unless stopped. Main thread.
  void spawn();
  // No more children; the running one gets SIGINT through its pidfd. Main thread.
  void stop();
  void setVideo(std::shared_ptr<LiveSource> video);

  // The child's arguments, argument zero the program.
  std::vector<std::string> arguments(const std::string& program) const;
  bool listens() const { return setup_.input.empty(); }
  bool stopped() const { return stopped_; }
  pid_t pid() const { return pid_; }
  int width() const { return width_; }
  int height() const { return height_; }
  size_t frameBytes() const { return size_t(width_) * size_t(height_) * 4; }

  // Whether a child's log line is shown, and whether it is shown as an error.
  static bool shown(const std::string& line, bool listening);
  static bool isError(const std::string& line);

  // Delays of the next start after a child ended: a child that ran 2 s or more lost its
  // encoder and is started again at once; a shorter run failed and waits.
  static constexpr double kLongRun = 2.0;
  static double restartDelay(double ranFor) { return ranFor >= kLongRun ? 0.5 : 5.0; }

 private:
  void readPictures(int fd);
  void readSound(int fd);
  void readLog(int fd);
  void ended(double spawnedAt);

  const int width_, height_;
  std::mutex videoLock_;
  std::weak_ptr<LiveSource> video_;
  std::shared_ptr<AudioFeed> audio_;
  const Setup setup_;
  const std::string address_;
  std::shared_ptr<FramePool> pool_;
  pid_t pid_ = 0;
  bool stopped_ = false;
  std::shared_ptr<ChildProcess::Watch> watch_;
  std::shared_ptr<Ingest> alive_;  // held while a child runs, so it is always reaped
};
