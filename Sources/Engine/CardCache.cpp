#include "Engine/CardCache.h"

TexturePtr CardCache::find(const std::string& key) {
  auto it = map_.find(key);
  if (it == map_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second.at);
  return it->second.texture;
}

void CardCache::store(const std::string& key, TexturePtr texture) {
  auto it = map_.find(key);
  if (it != map_.end()) {
    it->second.texture = std::move(texture);
    order_.splice(order_.begin(), order_, it->second.at);
    return;
  }
  while (map_.size() >= capacity_ && !order_.empty()) {
    map_.erase(order_.back());
    order_.pop_back();
  }
  order_.push_front(key);
  map_[key] = {std::move(texture), order_.begin()};
}

void CardCache::clear() {
  map_.clear();
  order_.clear();
}
