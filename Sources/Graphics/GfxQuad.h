#pragma once
// Small pieces every on-air layer draws with: the eased entrance of an element from its t0,
// and the sprite uniforms of one quad.
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "Graphics/Gpu/GfxUniforms.h"

namespace GfxQuad {
// Cubic ease-out from t0 over `ms`: rises to 1 while `on`, falls to 0 after it went off.
// A duration of 0 or less is over at once.
inline double progress(bool on, double t0, double now, double ms) {
  double e = ms > 0 ? (now - t0) / ms : 1;
  double k = e < 0 ? 1 : std::pow(1 - std::min(e, 1.0), 3);
  return on ? 1 - k : k;
}

// One quad at `dst` on a W x H target at `alpha`, the whole texture, premultiplied, untinted.
inline SpriteU quad(const QRectF& dst, double W, double H, double alpha) {
  SpriteU u;
  u.dst[0] = float(dst.x()), u.dst[1] = float(dst.y()), u.dst[2] = float(dst.width()), u.dst[3] = float(dst.height());
  u.outSize[0] = float(W), u.outSize[1] = float(H);
  u.alpha = float(alpha);
  return u;
}
}  // namespace GfxQuad
