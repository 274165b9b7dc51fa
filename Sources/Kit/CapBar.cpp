#include "Kit/CapBar.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"

CapBar::CapBar(double v, QWidget* parent) : KitView(parent), value(v) {}

double CapBar::filledWidth() const { return (std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0) * width(); }

void CapBar::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  p.fillPath(roundedPath(b, 3), Theme::isLight() ? QColor(0, 0, 0, 20) : QColor(255, 255, 255, 20));
  double w = filledWidth();
  if (w > 0) p.fillPath(roundedPath(QRectF(0, 0, w, b.height()), 3), Theme::acc().now());
}
