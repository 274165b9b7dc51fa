#pragma once
// Program loudness: the render thread K-weights the stream mix and stores the mean power of
// each 100 ms block (KWeight); the main thread turns those blocks into momentary, short-term
// and gated integrated loudness (LoudnessMeter).
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <cmath>
#include <vector>

// The two K-weighting sections at 48 kHz (a high-frequency shelf and a high-pass), both
// channels, summing power into 4800-frame blocks that span render blocks.
class KWeight {
 public:
  static constexpr int kBlock = 4800;
  static constexpr int kRing = 64;
  // Render thread.
  void process(const float* l, const float* r, int n);
  // Main thread: the ring of completed block powers and the count of completed blocks.
  int64_t blocks() const { return blocks_.load(std::memory_order_acquire); }
  double power(int64_t block) const { return ring_[size_t(block % kRing)].load(std::memory_order_relaxed); }

 private:
  struct Section {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  Section s1l_, s2l_, s1r_, s2r_;
  double sum_ = 0;
  int count_ = 0;
  std::array<std::atomic<double>, kRing> ring_{};
  std::atomic<int64_t> blocks_{0};
};

class LoudnessMeter {
 public:
  static constexpr int kBins = 800;
  struct Values {
    double m = -70, s = -70, i = -70;
  };
  LoudnessMeter();
  // Takes the blocks completed since the last call (at most 64).
  void take(const KWeight& kw);
  // Adds one 100 ms block power (also used by tests).
  void add(double blockPower);
  // Restarts the integrated loudness.
  void reset();
  const Values& values() const { return v_; }

  static double lufs(double power) { return 10 * std::log10(power) - 0.691; }

 private:
  Values v_;
  std::deque<double> last4_;
  std::deque<double> recent_;
  std::vector<uint32_t> hist_;
  std::vector<double> histE_;
  int64_t n_ = 0;
  double e_ = 0;
  int64_t read_ = 0;
};
