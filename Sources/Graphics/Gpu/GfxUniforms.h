#pragma once
// The uniform records of the graphics programs, std140 on the GPU side; the byte layouts here
// are binding and a test checks every offset against the linked programs.
#include <cstddef>

struct CropU {
  float src[4] = {0, 0, 1, 1};  // source window in normalised texture coordinates
};
static_assert(sizeof(CropU) == 16);

struct SpriteU {
  float dst[4] = {0, 0, 0, 0};   // destination x, y, w, h in target pixels, y down
  float src[4] = {0, 0, 1, 1};   // source window in normalised texture coordinates
  float outSize[2] = {0, 0};     // target size in pixels
  float alpha = 1;
  float straight = 0;            // > 0.5: the texture holds straight alpha
  float tint[4] = {1, 1, 1, 1};  // premultiplied tint
  float key[4] = {0, 0, 0, 0};   // key colour; w > 0.5 keys
  float keyP[4] = {0, 0, 0, 0};  // similarity, smoothness, spill
};
static_assert(sizeof(SpriteU) == 96);
static_assert(offsetof(SpriteU, src) == 16 && offsetof(SpriteU, outSize) == 32 && offsetof(SpriteU, alpha) == 40);
static_assert(offsetof(SpriteU, straight) == 44 && offsetof(SpriteU, tint) == 48 && offsetof(SpriteU, key) == 64);
static_assert(offsetof(SpriteU, keyP) == 80);

struct MaskU {
  float hole[4] = {0, 0, 0, 0};  // a rounded hole x, y, w, h in destination pixels
  float edgeTop = -1, edgeBottom = -1, holeR = 0, lineW = 0;
  float left = 0;
  float pad_[3] = {0, 0, 0};
};
static_assert(sizeof(MaskU) == 48);
static_assert(offsetof(MaskU, edgeTop) == 16 && offsetof(MaskU, holeR) == 24 && offsetof(MaskU, left) == 32);
