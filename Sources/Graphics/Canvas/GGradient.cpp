#include "Graphics/Canvas/GGradient.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Canvas/GQt.h"

void GGradient::addColorStop(double offset, const std::string& colour) {
  double o = std::isnan(offset) ? 1 : std::clamp(offset, 0.0, 1.0);
  stops_.emplace_back(o, gfxColor(colour));
  qLinear_.reset();
  qRadial_.reset();
}

const QGradient* GGradient::gradient() {
  if (stops_.empty()) return nullptr;
  if (qLinear_) return &*qLinear_;
  if (qRadial_) return &*qRadial_;
  QGradient* g = nullptr;
  if (radial_)
    g = &qRadial_.emplace(QPointF(radial_->x1, radial_->y1), radial_->r1, QPointF(radial_->x0, radial_->y0), radial_->r0);
  else
    g = &qLinear_.emplace(QPointF(linear_->x0, linear_->y0), QPointF(linear_->x1, linear_->y1));
  // Qt wants ascending offsets; equal offsets keep their order, so a hard edge stays hard.
  auto sorted = stops_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Qt keeps one stop per offset; a canvas keeps both (a hard edge), so equal offsets are
  // pulled a hair apart.
  constexpr double hair = 1e-6;
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].first <= sorted[i - 1].first) {
      if (sorted[i - 1].first + hair <= 1) sorted[i].first = sorted[i - 1].first + hair;
      else sorted[i - 1].first = sorted[i].first - hair;
    }
  QGradientStops qs;
  for (const auto& [o, c] : sorted) qs.append({o, GQt::color(c)});
  g->setStops(qs);
  g->setSpread(QGradient::PadSpread);
  // Between stops the colours mix unpremultiplied, as the drawing systems designs were made on do.
  g->setInterpolationMode(QGradient::ComponentInterpolation);
  return g;
}
