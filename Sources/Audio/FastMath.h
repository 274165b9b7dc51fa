#pragma once
// Logarithm and exponential for the render thread's per-sample gain computers: inline and
// branch-free (no library call per sample, so loops over them vectorise) and accurate to a few parts in ten million, far below what a level
// in dB can show.
#include <cstdint>
#include <cstring>

namespace FastMath {
// Always inlined: a loop built for a wider instruction set (VL_WIDE) cannot inline plain
// functions otherwise. log2(x) for a finite x > 0 (normal floats; smaller values read as the smallest normal).
[[gnu::always_inline]] inline float log2(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = bits < 0x00800000u ? 0x00800000u : bits;
  // x = 2^e · m with m in [√½, √2), so t below stays within ±0.172.
  int32_t e = (int32_t(bits) - 0x3f3504f3) >> 23;
  uint32_t mbits = bits - (uint32_t(e) << 23);
  float m;
  std::memcpy(&m, &mbits, sizeof m);
  // log2 m = 2/ln2 · atanh t with t = (m − 1)/(m + 1): t + t³/3 + t⁵/5 + t⁷/7.
  float t = (m - 1.0f) / (m + 1.0f), t2 = t * t;
  float s = t * (1.0f + t2 * (1.0f / 3 + t2 * (1.0f / 5 + t2 * (1.0f / 7))));
  return float(e) + 2.8853900817779268f * s;
}

// 2^y; y is held within ±126.
[[gnu::always_inline]] inline float exp2(float y) {
  y = y < -126.0f ? -126.0f : y;
  y = y > 126.0f ? 126.0f : y;
  // The nearest whole number: adding and taking away 1.5·2²³ rounds away the fraction, with
  // neither a branch nor a conversion, so loops over it vectorise at every instruction level.
  float fl = (y + 12582912.0f) - 12582912.0f;
  float f = y - fl;  // [−½, ½]
  // 2^f = e^(f·ln2) by its series to the 7th power: within 1e-7 over ±½.
  constexpr float l1 = 0.6931471805599453f, l2 = l1 * l1 / 2, l3 = l2 * l1 / 3, l4 = l3 * l1 / 4, l5 = l4 * l1 / 5,
                  l6 = l5 * l1 / 6, l7 = l6 * l1 / 7;
  float p = 1.0f + f * (l1 + f * (l2 + f * (l3 + f * (l4 + f * (l5 + f * (l6 + f * l7))))));
  uint32_t bits = uint32_t(int32_t(fl) + 127) << 23;
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return p * scale;
}
}  // namespace FastMath
