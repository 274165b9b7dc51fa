#include "Audio/EqCascade.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Wide.h"

namespace {
// Four sections side by side in one vector, left and right of each: lanes 2k and 2k+1 hold
// section k. The sections work one frame apart (at step i section k filters frame i - k), so
// all four take their step at once and each step costs about what one section did.
typedef float Lanes __attribute__((vector_size(8 * sizeof(float))));
typedef int Mask __attribute__((vector_size(8 * sizeof(int))));

struct Four {
  Lanes b0, b1, b2, a1, a2, s1, s2;
  Lanes y{};  // each section's latest output, the next section's next input
};

// Section k takes frame i - k when that frame is in the block; the others keep their state
// (only in the first three and the last three steps).
[[gnu::always_inline]] inline void edgeStep(Four& f, float* l, float* r, int n, int i) {
  const Mask section = {0, 0, 1, 1, 2, 2, 3, 3};
  Mask frame = Mask{} + i - section;
  Mask on = (frame >= 0) & (frame < n);
  Lanes in = {i < n ? l[i] : 0.0f, i < n ? r[i] : 0.0f};
  Lanes x = __builtin_shufflevector(in, f.y, 0, 1, 8, 9, 10, 11, 12, 13);
  Lanes y = f.b0 * x + f.s1;
  Lanes s1 = f.b1 * x - f.a1 * y + f.s2;
  Lanes s2 = f.b2 * x - f.a2 * y;
  f.s1 = on ? s1 : f.s1;
  f.s2 = on ? s2 : f.s2;
  f.y = y;
  if (i >= 3) l[i - 3] = y[6], r[i - 3] = y[7];
}

VL_WIDE void runFour(const BiquadCoefs* const* c, BiquadState* const* s, int m, float* l, float* r, int n) {
  Four f{};
  BiquadState spare[4]{};
  for (int k = 0; k < 4; ++k) {
    // Missing sections pass the sound through exactly (y = x, and their state stays 0).
    BiquadCoefs q = k < m ? *c[k] : BiquadCoefs{};
    BiquadState z = k < m ? *s[k] : spare[k];
    for (int e = 2 * k; e < 2 * k + 2; ++e) {
      f.b0[e] = q.b0, f.b1[e] = q.b1, f.b2[e] = q.b2, f.a1[e] = q.a1, f.a2[e] = q.a2;
    }
    f.s1[2 * k] = z.l1, f.s2[2 * k] = z.l2, f.s1[2 * k + 1] = z.r1, f.s2[2 * k + 1] = z.r2;
  }
  int i = 0;
  for (; i < std::min(3, n + 3); ++i) edgeStep(f, l, r, n, i);
  Lanes b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2, s1 = f.s1, s2 = f.s2, y = f.y;
  for (; i < n; ++i) {
    Lanes in = {l[i], r[i]};
    Lanes x = __builtin_shufflevector(in, y, 0, 1, 8, 9, 10, 11, 12, 13);
    y = b0 * x + s1;
    s1 = b1 * x - a1 * y + s2;
    s2 = b2 * x - a2 * y;
    l[i - 3] = y[6];
    r[i - 3] = y[7];
  }
  f.s1 = s1, f.s2 = s2, f.y = y;
  for (; i < n + 3; ++i) edgeStep(f, l, r, n, i);
  // Tiny states are flushed so denormals cannot slow the processor.
  auto flush = [](float v) { return std::fabs(v) < 1e-20f ? 0.0f : v; };
  for (int k = 0; k < m; ++k)
    *s[k] = {flush(f.s1[2 * k]), flush(f.s2[2 * k]), flush(f.s1[2 * k + 1]), flush(f.s2[2 * k + 1])};
}
}  // namespace

void EqCascade::run(const BiquadCoefs* const* c, BiquadState* const* s, int m, float* l, float* r, int n) {
  if (n < 1) return;
  for (int at = 0; at < m; at += 4) runFour(c + at, s + at, std::min(4, m - at), l, r, n);
}
