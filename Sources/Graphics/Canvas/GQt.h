#pragma once
// Conversions between the canvas kit's values and Qt's.
#include <QColor>
#include <algorithm>
#include <cmath>

#include "Graphics/Canvas/GColor.h"

namespace GQt {
inline double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
inline QColor color(const GColor& c) { return QColor::fromRgbF(float(unit(c.r)), float(unit(c.g)), float(unit(c.b)), float(unit(c.a))); }
}  // namespace GQt
