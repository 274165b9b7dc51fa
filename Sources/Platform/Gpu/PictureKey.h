#pragma once
// A running key of how a picture was made (FNV-1a over the steps, in order). A texture's key
// folds in everything a render pass drew it from, so two pictures made by the same steps from
// inputs with the same keys have the same key, and a picture drawn again the same way keeps it.
#include <cstddef>
#include <cstdint>

class PictureKey {
 public:
  PictureKey() = default;
  explicit PictureKey(uint64_t start) { add(start); }
  PictureKey& add(uint64_t v) { return bytes(&v, sizeof v); }
  PictureKey& bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    return *this;
  }
  uint64_t value() const { return h_; }
  // A key of its own for a picture that came from outside (an upload): never given twice.
  static uint64_t fresh();

 private:
  uint64_t h_ = 1469598103934665603ull;
};
