#pragma once
// The zoom that fits the studio's design canvas (about 1440 × 900 points) to a window: the
// smaller of the two ratios, kept between 0.55 and 2.5, so a larger window shows larger controls
// rather than more empty space.
#include <QSizeF>
#include <optional>

namespace PageZoom {
struct Fit {
  double zoom = 1;
  QSizeF canvas;  // the frame divided by the zoom, in design points
};
constexpr double designWidth = 1440, designHeight = 900, least = 0.55, most = 2.5;

// Nothing for a frame that is empty, negative or not finite.
std::optional<Fit> fit(QSizeF frame);
}  // namespace PageZoom
