#pragma once
// The slate video's sound between its decoding queue and the program-audio thread: one writer,
// one reader, no lock. The reader never waits: what the ring lacks comes out as silence.
// Silence owed to a pass is counted and written as room frees, never allocated at once.
#include <atomic>
#include <cstddef>
#include <vector>

class SoundRing {
 public:
  explicit SoundRing(size_t frames) : frames_(frames), data_(frames * 2, 0.0f) {}
  // Writer: frames of interleaved stereo, as many as fit; how many went in.
  size_t push(const float* samples, size_t frames);
  // Writer: `frames` more of silence owed; written now as far as room allows.
  void owe(long long frames) { owed_ += frames; payOwed(); }
  void payOwed();
  long long owed() const { return owed_; }
  // Reader: fills `out` (frames × 2) times `gain`, silence where the ring runs short; the
  // frames that came from the ring.
  size_t pull(float* out, size_t frames, float gain);
  size_t buffered() const { return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire); }

 private:
  const size_t frames_;
  std::vector<float> data_;
  std::atomic<size_t> written_{0}, read_{0};
  long long owed_ = 0;  // writer only
};
