#pragma once
// Textures of pictures painted on the CPU (cards, badges, device frames), by a key that holds
// everything that changes their look. Bounded: when full, the least recently used entry goes,
// so the cards on air every frame are never repainted because an unrelated one was added.
#include <list>
#include <map>
#include <string>

#include "Platform/Gpu/GpuTexture.h"

class CardCache {
 public:
  explicit CardCache(size_t capacity = 40) : capacity_(capacity) {}
  // The texture under the key (and marks it as just used), or nothing.
  TexturePtr find(const std::string& key);
  void store(const std::string& key, TexturePtr texture);
  size_t size() const { return map_.size(); }
  bool contains(const std::string& key) const { return map_.count(key) > 0; }
  void clear();

 private:
  size_t capacity_;
  std::list<std::string> order_;  // most recent first
  struct Entry {
    TexturePtr texture;
    std::list<std::string>::iterator at;
  };
  std::map<std::string, Entry> map_;
};
