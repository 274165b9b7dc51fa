#pragma once
// Pixel read-back for the editor and everyone else who needs CPU bytes of a GPU picture
// (colour pickers, thumbnails, snapshots), and the average colour of a small block. These
// wait for the GPU: meant for single clicks, never for per-frame work.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Gpu/GpuTexture.h"

class Compositor;

namespace EditorGeom {
struct Region {
  int x = 0, y = 0, w = 0, h = 0;
};
struct Pixels {
  std::vector<uint8_t> bytes;  // B, G, R, A; rows packed; row 0 at the top
  int w = 0, h = 0;
};
// The region (the whole texture when none) as BGRA bytes; with `scaledTo` the whole texture is
// drawn scaled to that size with the compositor's blit pipeline first. Nothing when a texture
// or command buffer cannot be made or the size is not positive.
std::optional<Pixels> readBGRA(GpuTexture& texture, std::optional<Region> region, std::optional<std::pair<int, int>> scaledTo,
                               Compositor& comp);
// The average colour of the 5 x 5 block around (x, y), pushed inside the texture, as
// "#rrggbb"; nothing for a texture under 5 pixels a side.
std::optional<std::string> average(GpuTexture& texture, int x, int y, Compositor& comp);
}  // namespace EditorGeom
