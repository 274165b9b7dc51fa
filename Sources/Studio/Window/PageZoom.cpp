#include "Studio/Window/PageZoom.h"

#include <algorithm>
#include <cmath>

namespace PageZoom {
std::optional<Fit> fit(QSizeF frame) {
  double w = frame.width(), h = frame.height();
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
  double z = std::clamp(std::min(w / designWidth, h / designHeight), least, most);
  return Fit{z, QSizeF(w / z, h / z)};
}
}  // namespace PageZoom
