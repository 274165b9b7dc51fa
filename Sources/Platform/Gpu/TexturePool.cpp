#include "Platform/Gpu/TexturePool.h"

TexturePtr TexturePool::get(int w, int h, GpuTexture::Format format) {
  Key key{w, h, static_cast<int>(format)};
  auto& list = free_[key];
  // A texture is free when only the pool holds it.
  for (auto& t : list)
    if (t.use_count() == 1) return t;
  auto t = GpuTexture::make(w, h, format);
  if (t) list.push_back(t);
  return t;
}

void TexturePool::trim() {
  for (auto& [key, list] : free_) std::erase_if(list, [](const TexturePtr& t) { return t.use_count() == 1; });
}

size_t TexturePool::held() const {
  size_t n = 0;
  for (auto& [key, list] : free_) n += list.size();
  return n;
}
