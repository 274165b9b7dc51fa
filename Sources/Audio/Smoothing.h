#pragma once
// Per-block gain smoothing used throughout the render path: a current value moves towards its
// target by a one-pole step once per block, and the block is multiplied by a linear ramp from
// the old to the new value. The loops are always inlined, so callers built for a wider
// instruction set (VL_WIDE) run them at that width.
#include <cmath>
#include <cstring>

namespace Smoothing {
// 1 − e^(−n/k) for a block of n samples and a time constant of k samples.
inline float step(int n, float k) { return 1.0f - std::exp(-float(n) / k); }

// Moves `c` towards `t` by `k`, snapping when within 0.00005.
inline float approach(float c, float t, float k) {
  if (std::fabs(t - c) < 0.00005f) return t;
  return c + (t - c) * k;
}

// Multiplies x by a ramp from a to b (frame i gets a + i·(b − a)/n). Skipped when both are 1.
[[gnu::always_inline]] inline void ramp(float* x, int n, float a, float b) {
  if (a == 1.0f && b == 1.0f) return;
  float d = (b - a) / float(n);
  for (int i = 0; i < n; ++i) x[i] *= a + float(i) * d;
}

[[gnu::always_inline]] inline void ramp2(float* l, float* r, int n, float a, float b) {
  if (a == 1.0f && b == 1.0f) return;
  float d = (b - a) / float(n);
  for (int i = 0; i < n; ++i) {
    float g = a + float(i) * d;
    l[i] *= g;
    r[i] *= g;
  }
}

// dstL += l × ramp(a → b), dstR += r × the same ramp: one pass computes the ramp for both.
[[gnu::always_inline]] inline void addRamped(float* dstL, float* dstR, const float* l, const float* r, int n, float a,
                                             float b) {
  float d = (b - a) / float(n);
  for (int i = 0; i < n; ++i) {
    float g = a + float(i) * d;
    dstL[i] += l[i] * g;
    dstR[i] += r[i] * g;
  }
}

// The largest magnitude; NaN samples are passed over. Eight running maxima in one vector
// (compares, not the library's fmax call), so the loop runs at the caller's full width.
[[gnu::always_inline]] inline float peak(const float* x, int n) {
  typedef float Lanes __attribute__((vector_size(8 * sizeof(float))));
  typedef int Bits __attribute__((vector_size(8 * sizeof(int))));
  Lanes m{};
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Bits b;
    std::memcpy(&b, x + i, sizeof b);
    Lanes v = (Lanes)(b & 0x7fffffff);
    m = v > m ? v : m;
  }
  float p = 0;
  for (int k = 0; k < 8; ++k) p = m[k] > p ? m[k] : p;
  for (; i < n; ++i) {
    float v = std::fabs(x[i]);
    p = v > p ? v : p;
  }
  return p;
}
}  // namespace Smoothing
