#include "Platform/Gpu/PictureKey.h"

uint64_t PictureKey::fresh() {
  static uint64_t n = 0;  // main thread, like all GL work
  // Spread over the whole range (splitmix64), so fresh keys stay apart from folded ones.
  uint64_t z = (++n) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
