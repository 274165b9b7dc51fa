#pragma once
// Plays one media file against the host clock. A decode thread opens the file, seeks and keeps
// a small queue of upright YUV frames and a queue of 48 kHz stereo sound ahead of the play
// position; a sound thread hands the sound to its sink as the clock reaches it, pads silence
// after a sound track that ends early and stops the clock at the end. The main thread drives
// it (play, pause, seek, end point) and polls frames with `frameFor`.
//
// Threads: fields marked (main) are touched only on the main thread; the queues and commands
// are behind `m_`; the clock has its own lock; counters are atomic.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Media/MediaClock.h"
#include "Platform/Frames/CpuFrame.h"
#include "Platform/Media/MediaInfo.h"
#include "Platform/Media/SoundSink.h"

class MediaPlayer {
 public:
  struct Options {
    bool video = true;
    bool tryHardware = true;
    int queueFrames = 6;        // decoded pictures kept ahead
    double soundAhead = 2.0;    // seconds of decoded sound kept ahead
    double soundLead = 0.1;     // sound goes to the sink this far ahead of when it is read
    bool keepAlpha = false;     // MediaDecoder::Options
    std::string sequence;
    int sequenceStart = 0;
  };
  enum class State { Opening, Ready, Failed };

  // Starts opening at once; `sink` may be null (silent).
  MediaPlayer(std::string path, Options options, std::shared_ptr<SoundSink> sink);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  State state() const { return core_->state.load(); }
  std::string error() const;
  MediaInfo info() const;  // meaningful once Ready
  double duration() const { return core_->duration.load(); }

  // Main thread. Handlers run on the main queue: once opened (ready or failed), and each time
  // play reaches the end of the file or the end point (the clock then stands there).
  void setOnOpen(std::function<void()> fn) { core_->onOpen = std::move(fn); }
  void setOnEnd(std::function<void()> fn) { core_->onEnd = std::move(fn); }

  void play(double rate = 1.0);
  // Starts at media time `media` on the first grid line at or after host time `host` (a cued
  // start). `play` also starts on a grid line (Platform/Media/FrameGrid).
  void playAt(double media, double host);
  void pause();
  double rate() const { return core_->clock.rate(); }
  // Play position at host time `host`.
  double time(double host) const { return core_->clock.at(host); }
  // Frame-exact: decodes forward from the key frame before `t`; the clock holds at `t` until the
  // picture there is ready. `done` runs on the main queue, with false when a later seek replaced it.
  // A `tolerance` above 0 (a scrub while dragging) settles for the first picture within that
  // many seconds of `t`, which spares decoding up to it.
  void seek(double t, std::function<void(bool finished)> done = {}, double tolerance = 0);
  bool seeking() const { return core_->seekPending.load(); }
  // Play stops at `t` seconds (the out point); 0 plays to the end of the file.
  void setEnd(double t) { core_->endAt.store(t > 0 ? t : 0); }
  double end() const { return core_->endAt.load(); }

  // The picture at media time `t` (while playing the nearest one, standing still the one at or
  // before it), when it is not the one handed out last.
  FramePtr frameFor(double t);
  int64_t framesQueued() const;
  // Media time up to which sound went to the sink.
  double soundThrough() const { return core_->soundThrough.load(); }
  // Wakes the sound thread now (tests that move a fake host clock).
  void nudge();

 private:
  struct Picture {
    FramePtr frame;
    uint64_t serial;
  };
  struct Chunk {
    std::vector<float> frames;
    double pts;
  };
  struct Core {
    std::string path;
    Options options;
    std::shared_ptr<SoundSink> sink;
    MediaClock clock;
    std::atomic<State> state{State::Opening};
    std::atomic<double> duration{0};
    std::atomic<double> endAt{0};
    std::atomic<bool> seekPending{false};
    std::atomic<double> soundThrough{0};
    std::atomic<bool> stop{false};

    std::mutex m;  // everything below up to the sound thread's condition
    std::condition_variable cv;
    std::string error;
    MediaInfo info;
    std::deque<Picture> pictures;
    std::deque<Chunk> sound;
    size_t soundFrames = 0;
    uint64_t serial = 0;
    uint64_t shownSerial = 0;
    bool seekRequested = false;
    double seekTarget = 0;
    double seekTolerance = 0;
    uint64_t seekGen = 0;
    bool decodedAll = false;  // the decoder reached the end of the file
    bool soundEnded = false;  // no more sound will come (ended, or the file has none)
    double lastPicturePts = 0;
    bool endPosted = false;

    std::mutex pumpM;
    std::condition_variable pumpCv;
    bool nudged = false;  // under pumpM

    uint64_t genFirstSerial = 1;  // first picture decoded for the current seek

    // (main)
    std::vector<std::pair<uint64_t, std::function<void(bool)>>> seekDone;
    std::function<void()> onOpen, onEnd;
  };

  void decodeLoop();
  void pumpLoop();
  void finishSeek(uint64_t gen);
  double endTime() const;

  std::shared_ptr<Core> core_;
  std::thread decoder_;
  std::thread pump_;
};
