#include "Engine/Sources/ScreenArea.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"

QRect ScreenArea::part(const nlohmann::json& frame, int W, int H) {
  if (!frame.is_object() || W <= 0 || H <= 0) return {0, 0, std::max(W, 0), std::max(H, 0)};
  // A share that is not a number reads as its default; the area always stays on the display.
  double x = Num::clamp(Dictionary::num(frame, "x", 0), 0, 0.95, 0);
  double y = Num::clamp(Dictionary::num(frame, "y", 0), 0, 0.95, 0);
  double w = Num::clamp(Dictionary::num(frame, "w", 1), 0.05, 1, 1);
  double h = Num::clamp(Dictionary::num(frame, "h", 1), 0.05, 1, 1);
  w = std::min(w, 1 - x);
  h = std::min(h, 1 - y);
  int px = static_cast<int>(std::lround(x * W)), py = static_cast<int>(std::lround(y * H));
  int pw = std::clamp(static_cast<int>(std::lround(w * W)), 1, W - px);
  int ph = std::clamp(static_cast<int>(std::lround(h * H)), 1, H - py);
  return {px, py, pw, ph};
}

QSize ScreenArea::output(double width, double height) {
  if (!std::isfinite(width)) width = 0;
  if (!std::isfinite(height)) height = 0;
  double longer = height >= width ? height : width;
  double scale = longer < 1 ? 1 : std::min(3840 / longer, 1.0);
  auto side = [scale](double v) {
    double s = std::clamp(v * scale, 0.0, 1e6);
    int i = static_cast<int>(s);
    return i < 3 ? 2 : i - i % 2;
  };
  return {side(width), side(height)};
}
