#pragma once
// The live picture of an "ndi" source: receives one NDI sender on a thread of its own, pushes
// its pictures into the live-source base and its sound into the source's feed, keeps a short
// status for the sources panel and reconnects by itself when the sender goes away, comes back
// or moves to another address.
//
// Threads: `start`, `stop` and the destructor belong to the main thread. Each start runs one
// receive thread; a stop makes it end at its next check (within 0.1 s); the destructor joins
// every thread it started, so no thread and no queued status outlives the source.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Sources/LiveSource.h"
#include "Platform/Frames/FramePool.h"
#include "Platform/Media/SoundFeed.h"
#include "Platform/Ndi/NdiFinder.h"

class NDISource : public LiveSource {
 public:
  // Without a runtime the status reads "NDI runtime not found" and `start` does nothing.
  explicit NDISource(Source spec, const Ndi::Lib* lib = Ndi::lib(), Ndi::Finder* finder = nullptr);
  ~NDISource() override;

  void start() override;
  void stop() override;
  // Receive threads not yet ended.
  int running() const;

  // Where the sound goes when set before `start`; else the registered feed of the source id.
  std::shared_ptr<SoundFeed> audioFeed;

  // One received picture as a frame of the pool: BGRA or BGRX (made opaque) with rows of at
  // least width × 4 bytes; none for anything else, never reading past the rows given.
  static FramePtr picture(const Ndi::VideoFrameV2& v, FramePool& pool);
  // The first two channels of a planar float frame, or none when the frame is not one or its
  // channel stride would read past its samples. `planes` gets the left and right starts.
  static bool channels(const Ndi::AudioFrameV3& a, const float* planes[2]);

 private:
  void receive(uint64_t generation);
  bool current(uint64_t generation);
  // Waits up to `seconds` or until a stop; false once this run is superseded.
  bool pause(uint64_t generation, double seconds);
  void say(const std::string& text);

  const Ndi::Lib* lib_;
  Ndi::Finder* finder_;
  mutable std::mutex gate_;
  std::condition_variable wake_;
  uint64_t gen_ = 0;
  std::string shown_;  // receive thread only

  struct Run {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
  };
  std::vector<Run> runs_;  // main thread
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // guards queued status texts
};
