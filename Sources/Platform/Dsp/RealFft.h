#pragma once
// A real-input FFT of one power-of-two length with its own aligned buffers, so instances
// run on any thread at once. Plans are made in the constructor under one process-wide
// planner lock (the planner is not thread-safe): make instances on the main thread or at a
// set-up step, never on the render thread. `forward` and `inverse` allocate nothing.
#include <cstddef>

namespace Dsp {

class RealFft {
 public:
  // n a power of two of at least 2; `valid` is false for other sizes or a failed plan.
  explicit RealFft(int n);
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  bool valid() const { return plan_ && inversePlan_; }
  int size() const { return n_; }
  // n time samples: the forward input, the inverse output.
  float* time() { return time_; }
  // n/2 + 1 bins as interleaved (re, im): the forward output, the inverse input.
  float* bins() { return bins_; }

  // bins = the plain DFT of time: bin k = Σ x[j] e^(−2πijk/n).
  void forward();
  // time = Σ bins e^(+2πijk/n), not divided by n; the bins are overwritten.
  void inverse();

 private:
  int n_ = 0;
  float* time_ = nullptr;
  float* bins_ = nullptr;
  void* plan_ = nullptr;
  void* inversePlan_ = nullptr;
};

inline bool powerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

}  // namespace Dsp
