#pragma once
// The uniform records shared by the CPU and the compositor's GPU program. The shader declares
// them as std140 blocks; the byte layouts here are binding (a four-float vector is 16 bytes
// aligned to 16, a two-float vector 8 aligned to 8, a three-float vector 16 aligned to 16).
// A test checks every offset against the linked program.
#include <cstddef>
#include <cstdint>

struct LayerU {
  float vis[4] = {0, 0, 0, 0};     // visible window x0, y0, x1, y1 in output pixels
  float d[4] = {0, 0, 0, 0};       // where the whole picture lands
  float c[4] = {0, 0, 1, 1};       // framed window as shares of the source texture
  float frame[4] = {0, 0, 0, 0};   // the layer's frame rectangle
  float outSize[2] = {0, 0};
  float opacity = 1;
  float radius = 0;
  float rot = 0;
  float flip = 0;
  float borderW = 0;
  float mode = 0;                  // 0 picture and border, 1 picture only, 2 border only
  float borderColor[4] = {1, 1, 1, 1};
  float look0[4] = {1, 0, 1, 0};   // slope, intercept, saturation, sharpen
  float look1[4] = {1, 1, 1, 0};   // r, g, b gains, on
  float key0[4] = {0, 0, 0, 0};
  float key1[4] = {0, 0, 0, 0};
  float key2[4] = {0, 0, 0, 0};
  float garb[4] = {0, 0, 0, 0};
  float bgc[4] = {0, 0, 0, 0};
  float key5[4] = {0, 0, 0, 0};
  float key6[4] = {0, 0, 0, 0};
  float room[4] = {0, 0, 0, 0};
  float key7[4] = {0, 0, 0, 0};
  float grade0[4] = {0, 0, 0, 0};
  float grade1[4] = {0, 0, 1, 0};
  float grade2[4] = {0.5f, 0.5f, 0.5f, 0};
  float grade3[4] = {0.5f, 0.5f, 0.5f, 0};
};
static_assert(sizeof(LayerU) == 352);
static_assert(offsetof(LayerU, outSize) == 64 && offsetof(LayerU, opacity) == 72 && offsetof(LayerU, mode) == 92);
static_assert(offsetof(LayerU, borderColor) == 96 && offsetof(LayerU, look0) == 112 && offsetof(LayerU, key0) == 144);
static_assert(offsetof(LayerU, garb) == 192 && offsetof(LayerU, bgc) == 208 && offsetof(LayerU, room) == 256);
static_assert(offsetof(LayerU, key7) == 272 && offsetof(LayerU, grade0) == 288 && offsetof(LayerU, grade3) == 336);

struct BgU {
  float from[4] = {0, 0, 0, 1};
  float to[4] = {0, 0, 0, 1};
  float outSize[2] = {0, 0};
  float pad_[2] = {0, 0};  // passed as 48 bytes
};
static_assert(sizeof(BgU) == 48 && offsetof(BgU, to) == 16 && offsetof(BgU, outSize) == 32);

struct MixU {
  float p = 0;
  int32_t type = 0;
  float outSize[2] = {0, 0};
};
static_assert(sizeof(MixU) == 16 && offsetof(MixU, type) == 4 && offsetof(MixU, outSize) == 8);

struct BlurU {
  float step[2] = {0, 0};
  float sigma = 0;
  float pad = 0;
};
static_assert(sizeof(BlurU) == 16 && offsetof(BlurU, sigma) == 8);

struct TiltU {
  float box[4] = {0, 0, 0, 0};
  float outSize[2] = {0, 0};
  float tilt = 0;
  float k = 1;
  float opacity = 1;
  float pad0_[3] = {0, 0, 0};
  float pad[3] = {0, 0, 0};  // x: corner radius in output pixels
  float pad1_ = 0;
};
static_assert(sizeof(TiltU) == 64 && offsetof(TiltU, opacity) == 32 && offsetof(TiltU, pad) == 48);

struct FxU {
  float R[4] = {0, 0, 0, 0};
  float outSize[2] = {0, 0};
  float rot = 0;
  float k = 1;
  float shadow[4] = {0, 0, 0, 0};
  float refl[4] = {0, 0, 0, 0};
  float tilt[4] = {0, 0, 0, 0};
};
static_assert(sizeof(FxU) == 80 && offsetof(FxU, shadow) == 32 && offsetof(FxU, refl) == 48 && offsetof(FxU, tilt) == 64);
