#include "Engine/Sources/ClearPicture.h"

#include <cstdint>

TexturePtr ClearPicture::texture() {
  static TexturePtr clear = [] {
    TexturePtr t = GpuTexture::make(2, 2);
    if (t) {
      const uint8_t zeros[16] = {};
      t->upload(zeros);
    }
    return t;
  }();
  return clear;
}
