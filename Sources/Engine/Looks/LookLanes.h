#pragma once
// The colour lanes of a layer's uniform record: picture settings, chroma or person key and
// colour look. The render pass fills one of these per layer and copies it into the layer
// uniforms; with the defaults the shader applies no look, no key and no grade.
#include <array>

#include "Helpers/Dictionary.h"

struct LookLanes {
  using V4 = std::array<float, 4>;
  V4 look0{1, 0, 1, 0};  // slope, intercept, saturation, sharpen
  V4 look1{1, 1, 1, 0};  // r, g, b gains, on
  V4 key0{};             // key colour, on
  V4 key1{};             // similarity/2, smoothness, spill, shrink on
  V4 key2{};             // core, clear, view, tint
  V4 garb{};             // garbage matte l, t, r, b (shares)
  V4 bgc{};              // background colour, colour match
  V4 key5{};             // shrink offset u, v, light wrap, shadow keep
  V4 key6{};             // light wrap offset u, v, person mode, only people
  V4 room{};             // x: blurred room under the person
  V4 key7{};             // clean plate, bicubic, low light
  V4 grade0{};           // amount, warmth, tint, saturation
  V4 grade1{0, 0, 1, 0};  // contrast, fade, gamma, vignette
  V4 grade2{};           // shadow tint r, g, b, strength
  V4 grade3{};           // highlight tint r, g, b, strength

  // Picture settings of the source (keys "e", "c", "b", "w", "t", "s", "sh", "ll").
  void setLook(const json& look);
  // The layer's key settings; texW, texH: the picture texture's size in pixels.
  void setKey(const json& key, double texW, double texH);
  // The colour look stored under "grade" in the layer's raw keys; absent leaves the grade off.
  void setGrade(const json& raw);

  bool keyed() const { return key0[3] > 0.5f; }
  bool personMode() const { return key6[2] > 0.5f; }
  bool onlyPeople() const { return key6[3] > 0.5f; }
};
