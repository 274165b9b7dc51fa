#include "Kit/SwitchPaint.h"

#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

namespace SwitchPaint {
void track(QPainter& p, const QRectF& r, bool on, double t, bool enabled) {
  double alpha = enabled ? 1.0 : 0.45;
  double rad = r.height() / 2;
  const bool light = Theme::isLight();
  p.fillPath(roundedPath(r, rad), (on ? Theme::pvw() : light ? Theme::s5() : Theme::s4()).now(alpha));
  if (!on && light) p.strokePath(roundedPath(r.adjusted(0.5, 0.5, -0.5, -0.5), rad - 0.5), QPen(QColor(0, 0, 0, int(255 * 0.25 * alpha)), 1));
  QRectF knob(r.left() + 2 + t * (r.width() - 18), r.top() + 2, 14, 14);
  p.save();
  p.setPen(Qt::NoPen);
  for (int i = 3; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, int(255 * 0.35 * alpha / 4)));
    p.drawEllipse(knob.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5));
  }
  p.setBrush(QColor(255, 255, 255, int(255 * alpha)));
  p.drawEllipse(knob);
  p.restore();
}

void check(QPainter& p, const QRectF& r, bool on, bool enabled) {
  double alpha = enabled ? 1.0 : 0.4;
  QRectF box(r.center().x() - 7, r.center().y() - 7, 14, 14);
  QPainterPath shape = roundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 4);
  const bool light = Theme::isLight();
  if (on) {
    p.fillPath(shape, Theme::acc().now(alpha));
    QelIcon::drawSymbol(p, "checkmark", box.center(), 10, QColor(255, 255, 255, int(255 * alpha)), 2.6);
    return;
  }
  p.fillPath(shape, light ? QColor(255, 255, 255, int(255 * alpha)) : Theme::s3().now(alpha));
  QColor line = light ? QColor(0x8E, 0x8E, 0x93) : QColor(255, 255, 255, 64);
  line.setAlphaF(float(line.alphaF() * alpha));
  p.strokePath(shape, QPen(line, 1));
}
}  // namespace SwitchPaint
