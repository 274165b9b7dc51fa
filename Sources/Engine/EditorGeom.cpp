#include "Engine/EditorGeom.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Compositor.h"

namespace EditorGeom {
std::optional<Pixels> readBGRA(GpuTexture& texture, std::optional<Region> region, std::optional<std::pair<int, int>> scaledTo,
                               Compositor& comp) {
  Region r = region.value_or(Region{0, 0, texture.width(), texture.height()});
  int w = scaledTo ? scaledTo->first : r.w, h = scaledTo ? scaledTo->second : r.h;
  if (w <= 0 || h <= 0) return std::nullopt;
  Pixels out{{}, w, h};
  if (!scaledTo && texture.format() == GpuTexture::Format::BGRA8) {
    out.bytes = texture.readBGRA(r.x, r.y, r.w, r.h);
  } else {
    // A scaled read always covers the whole texture; a region of another format is cut from
    // a full-size copy.
    auto cb = comp.commandBuffer();
    auto target = GpuTexture::make(scaledTo ? w : texture.width(), scaledTo ? h : texture.height());
    if (!cb || !target || !comp.blit(*cb, *target, texture)) return std::nullopt;
    cb->waitUntilCompleted();
    out.bytes = scaledTo ? target->readBGRA() : target->readBGRA(r.x, r.y, r.w, r.h);
  }
  if (out.bytes.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> average(GpuTexture& texture, int x, int y, Compositor& comp) {
  if (texture.width() < 5 || texture.height() < 5) return std::nullopt;
  Region r{std::max(std::min(x - 2, texture.width() - 5), 0), std::max(std::min(y - 2, texture.height() - 5), 0), 5, 5};
  auto px = readBGRA(texture, r, std::nullopt, comp);
  if (!px) return std::nullopt;
  int sum[3] = {0, 0, 0};
  for (size_t i = 0; i + 3 < px->bytes.size(); i += 4)
    for (int k = 0; k < 3; ++k) sum[k] += px->bytes[i + static_cast<size_t>(k)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", sum[2] / 25, sum[1] / 25, sum[0] / 25);
  return std::string(text);
}
}  // namespace EditorGeom
