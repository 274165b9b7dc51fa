#pragma once
// Scratch sheets of the effects pass, one set per target size: two of full size and four of
// half size. Only the few most recently used sizes are kept, so a canvas that is resized again
// and again cannot grow GPU memory without bound; a set in use stays alive with its user.
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Platform/Gpu/GpuTexture.h"

class SheetCache {
 public:
  explicit SheetCache(size_t sizes = 3) : capacity_(sizes < 1 ? 1 : sizes) {}
  // The six sheets for w x h (made on first use); empty when they cannot be made.
  std::vector<TexturePtr> get(int w, int h);
  size_t sizes() const { return sets_.size(); }
  bool holds(int w, int h) const { return sets_.count(key(w, h)) > 0; }

 private:
  static int64_t key(int w, int h) { return int64_t(w) * 65536 + h; }
  size_t capacity_;
  std::list<int64_t> order_;  // most recent first
  std::map<int64_t, std::vector<TexturePtr>> sets_;
};
