#pragma once
// Drop shadows of canvas marks: only the shape's alpha is blurred (one channel, not four),
// then tinted with the shadow colour. Blurs wider than 4 pixels of sigma are made on a copy
// reduced to about 4 pixels of sigma and scaled back up: a shadow needs no more detail than its
// blur leaves. Any thread.
#include <QImage>

#include "Graphics/Canvas/GColor.h"

namespace GShadow {
// The shadow of a premultiplied ARGB32 layer, padded by `margin` on every side: its alpha
// blurred with `sigma` and tinted with `colour` (premultiplied ARGB32).
QImage of(const QImage& layer, int margin, double sigma, const GColor& colour);
}  // namespace GShadow
