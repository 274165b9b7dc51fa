#pragma once
// The capture's sound on its way to the "Program audio" thread: a feed with its reader and
// scratch buffers, made whole on the main thread and handed over in one swap of a pointer (the
// lock is held for the pointer copy only, never while sound is read). The audio thread is the
// only user of a link once it is handed over; a link let go while the audio thread still reads
// it lives until that read ends.
#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "Audio/FeedReader.h"
#include "Output/AudioChunk.h"

class AudioFeed;

class CaptureSound {
 public:
  static constexpr int kMaxFrames = 8192;

  // Main thread: the capture's sound comes from this feed from now on; none gives silence.
  void attach(std::shared_ptr<AudioFeed> feed);
  // Main thread: the capture has stopped; the program keeps its own sound.
  void detach();

  // "Program audio" thread: the chunk that replaces a program chunk (at most 8192 frames, the
  // program chunk's time), nothing while detached.
  std::optional<AudioChunk> chunk(const AudioChunk& program);

 private:
  struct Link {
    std::shared_ptr<AudioFeed> feed;
    FeedReader reader;
    std::array<float, kMaxFrames> left{}, right{};
  };
  std::mutex lock_;
  std::shared_ptr<Link> link_;
};
