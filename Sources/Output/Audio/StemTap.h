#pragma once
// One mixer channel's own sound on its way from the render thread to its multitrack file: a
// single-writer, single-reader ring of 2 s of stereo. The render thread pushes a block per
// slice; the recorder's write queue drains it. Positions and the first block's host time are
// atomics, so neither side ever takes a lock and the render thread never waits.
#include <atomic>
#include <cstdint>
#include <memory>

#include "Audio/AudioSink.h"

class StemTap : public AudioSink {
 public:
  static constexpr int rate = 48000;
  static constexpr int64_t capacity = 96000;  // frames

  StemTap();

  // Render thread. A block that does not fit whole is dropped and counted in `overflows`.
  void push(const float* left, const float* right, int frames) override;
  // Render thread. Zeros that keep the track's time while the channel's feed is dry; only after
  // the first real block, and never counted as an overflow.
  void silence(int frames) override;

  // Reader. Copies up to `max` waiting frames, interleaved, into `into` (room for `room`
  // frames); returns the number taken. `firstHost` gets the host time of the first frame ever
  // pushed, 0 before one.
  int drain(float* into, int room, int max, double& firstHost);

  std::atomic<bool> enabled{false};  // main thread
  std::atomic<int64_t> overflows{0};
  int64_t waiting() const { return wPub_.load(std::memory_order_acquire) - rPub_.load(std::memory_order_acquire); }

 private:
  // Frames 0 <= i < n of the block go to ring places from `wPriv_` on, wrapping; `first`: a
  // real block, which sets the start time when it is the first.
  template <class Fill>
  bool write(int n, bool first, Fill fill);

  std::unique_ptr<float[]> ring_;  // capacity stereo frames, left then right
  std::atomic<int64_t> wPub_{0};   // frames published to the reader
  std::atomic<int64_t> rPub_{0};   // frames the reader has taken
  std::atomic<double> firstHost_{0};
  int64_t wPriv_ = 0;              // render thread only
  bool started_ = false;           // render thread only: a real block has been pushed
};
