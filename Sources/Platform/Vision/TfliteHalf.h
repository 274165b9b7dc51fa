#pragma once
// IEEE 754 half-precision bits to a 32-bit float, subnormals, infinities and NaN included.
#include <cstdint>
#include <cstring>

namespace TfliteHalf {
inline float toFloat(uint16_t h) {
  uint32_t sign = uint32_t(h & 0x8000) << 16;
  uint32_t exp = (h >> 10) & 0x1f;
  uint32_t man = h & 0x3ff;
  uint32_t bits;
  if (exp == 0x1f) {
    bits = sign | 0x7f800000u | (man << 13);
  } else if (exp != 0) {
    bits = sign | ((exp + 112) << 23) | (man << 13);
  } else if (man == 0) {
    bits = sign;
  } else {
    // Subnormal: shift the mantissa up until its leading one becomes the implicit bit.
    int e = 113;
    while (!(man & 0x400)) man <<= 1, --e;
    bits = sign | (uint32_t(e) << 23) | ((man & 0x3ff) << 13);
  }
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
}  // namespace TfliteHalf
