#pragma once
// Small helpers for GPU tests: textures from solid colours or rows of pixels, and pixel reads.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuTexture.h"

namespace GpuFixture {
using Bgra = std::array<int, 4>;  // b, g, r, a as bytes

inline TexturePtr solid(int w, int h, Bgra c) {
  auto t = GpuTexture::make(w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < px.size(); i += 4)
    for (int k = 0; k < 4; ++k) px[i + k] = static_cast<uint8_t>(c[k]);
  if (t) t->upload(px.data());
  return t;
}

inline Bgra at(const std::vector<uint8_t>& bytes, int w, int x, int y) {
  size_t i = (static_cast<size_t>(y) * w + x) * 4;
  return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

inline bool near(Bgra a, Bgra b, int tol) {
  for (int k = 0; k < 4; ++k)
    if (std::abs(a[k] - b[k]) > tol) return false;
  return true;
}

inline std::string text(Bgra c) {
  return "(b" + std::to_string(c[0]) + " g" + std::to_string(c[1]) + " r" + std::to_string(c[2]) + " a" + std::to_string(c[3]) + ")";
}
}  // namespace GpuFixture

// Skips nothing: every GPU test needs the context, so a missing one fails loudly.
#define REQUIRE_GPU() ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure()
