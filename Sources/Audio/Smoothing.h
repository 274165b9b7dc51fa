#pragma once
// Per-block gain smoothing used throughout the render path: a current value moves towards its
// target by a one-pole step once per block, and the block is multiplied by a linear ramp from
// the old to the new value. The loops are always inlined, so callers built for a wider
// instruction set (VL_WIDE) run them at that width.
#include <cmath>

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

// dst += src × ramp(a → b).
[[gnu::always_inline]] inline void addRamped(float* dst, const float* src, int n, float a, float b) {
  float d = (b - a) / float(n);
  for (int i = 0; i < n; ++i) dst[i] += src[i] * (a + float(i) * d);
}

// The largest magnitude; NaN samples are passed over. Four running maxima (compares, not the
// library's fmax call) keep the loop short on the render thread.
[[gnu::always_inline]] inline float peak(const float* x, int n) {
  float p[4] = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) {
      float v = std::fabs(x[i + k]);
      p[k] = v > p[k] ? v : p[k];
    }
  for (; i < n; ++i) {
    float v = std::fabs(x[i]);
    p[0] = v > p[0] ? v : p[0];
  }
  float a = p[0] > p[1] ? p[0] : p[1], b = p[2] > p[3] ? p[2] : p[3];
  return a > b ? a : b;
}
}  // namespace Smoothing
