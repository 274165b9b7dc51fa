#include "Engine/Cards/CardSize.h"

#include <algorithm>
#include <cmath>

CardSize CardSize::of(double w, double h, double W, double H) {
  double a = w * W, b = h * H;
  // A frame under one pixel either way has nothing to show, and an extreme aspect could
  // otherwise ask for a card far beyond the cap (a 1 x 5000 frame).
  if (!std::isfinite(a) || !std::isfinite(b) || a < 1 || b < 1) return {};
  double s = std::min({1.0, maxW / a, maxH / b});
  int width = std::max(64, int(64 * std::ceil(a * s / 64)));
  width = std::min(width, maxW);
  double height = std::round(width * (b * s) / std::max(a * s, 1.0));
  return {width, int(std::clamp(height, 36.0, double(maxH)))};
}
