#pragma once
// Reusable textures by size and format, so per-frame scratch targets are not remade every
// tick. A texture handed out returns to the pool when its last user lets go of it.
#include <map>
#include <tuple>
#include <vector>

#include "Platform/Gpu/GpuTexture.h"

class TexturePool {
 public:
  // A texture of that size and format, reused when one is free; nothing when none can be made.
  TexturePtr get(int w, int h, GpuTexture::Format format = GpuTexture::Format::BGRA8);
  // Drops the free textures (the ones in use stay with their users).
  void trim();
  size_t held() const;

 private:
  using Key = std::tuple<int, int, int>;
  std::map<Key, std::vector<TexturePtr>> free_;
};
