#pragma once
// The newest 4096 samples of a mono mix (the mean of left and right), written by the render
// thread a block at a time and read by the main thread (spectrum, howl watch) at any moment.
// Samples are kept two to a 64-bit atomic: a block costs half as many stores as it has samples,
// each a plain move, and no reader ever sees half a sample. A reader that races the writer may
// get a few samples of the block being written next to older ones; the analyses take that.
#include <array>
#include <atomic>
#include <cstdint>

class AnalysisRing {
 public:
  static constexpr int kSize = 4096;

  // Render thread: appends n frames.
  void write(const float* left, const float* right, int n);
  // Any thread: the newest min(count, kSize) samples, oldest first.
  void recent(int count, float* out) const;

 private:
  void put(int pos, const float* mono, int n);
  void putOne(int pos, float v);

  std::array<std::atomic<uint64_t>, kSize / 2> pairs_{};
  std::atomic<int> pos_{0};  // the next sample's place
};
