#include "Engine/UpNext.h"

#include <algorithm>
#include <cmath>

UpNext& UpNext::shared() {
  static UpNext instance;
  return instance;
}

void UpNext::follow(const nlohmann::json& stageBg) {
  {
    std::lock_guard lock(m_);
    stageBg_ = stageBg;
  }
  changed();
}

nlohmann::json UpNext::stageBg() const {
  std::lock_guard lock(m_);
  return stageBg_;
}

void UpNext::changed() {
  auto hooks = onChange;
  for (auto& h : hooks)
    if (h) h();
}

std::array<std::array<double, 4>, 2> UpNext::unitRects(const Settings& s) {
  // Program fills the stage; the preview window keeps the stage's shape in a corner, inset by
  // a margin of 3 % of the stage's height.
  double w = std::isfinite(s.size) ? std::clamp(s.size, 0.1, 0.5) : 0.3;
  double h = w;  // same share of both sides keeps 16:9
  double mx = 0.03 * 1080 / 1920, my = 0.03;
  bool right = s.corner != "bl" && s.corner != "tl";
  bool bottom = s.corner != "tr" && s.corner != "tl";
  double x = right ? 1 - mx - w : mx;
  double y = bottom ? 1 - my - h : my;
  return {{{0, 0, 1, 1}, {x, y, w, h}}};
}
