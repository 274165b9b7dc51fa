#include "Engine/Effects/SheetCache.h"

#include <algorithm>

std::vector<TexturePtr> SheetCache::get(int w, int h) {
  int64_t k = key(w, h);
  auto it = sets_.find(k);
  if (it != sets_.end()) {
    order_.remove(k);
    order_.push_front(k);
    return it->second;
  }
  std::vector<TexturePtr> set;
  int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  for (int i = 0; i < 6; ++i) {
    auto t = i < 2 ? GpuTexture::make(w, h) : GpuTexture::make(hw, hh);
    if (!t) return {};
    set.push_back(std::move(t));
  }
  while (sets_.size() >= capacity_ && !order_.empty()) {
    sets_.erase(order_.back());
    order_.pop_back();
  }
  order_.push_front(k);
  sets_[k] = set;
  return set;
}
