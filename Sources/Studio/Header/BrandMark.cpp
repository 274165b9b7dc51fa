#include "Studio/Header/BrandMark.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/Theme.h"

void BrandMark::paint(QPainter& p) {
  QRectF b = bounds();
  double s = std::min(b.width(), b.height()) * 0.72;
  QPointF c = b.center();
  QPainterPath tri;
  tri.moveTo(c.x() - s * 0.38, c.y() - s / 2);
  tri.lineTo(c.x() + s * 0.5, c.y());
  tri.lineTo(c.x() - s * 0.38, c.y() + s / 2);
  tri.closeSubpath();
  p.setPen(QPen(QColor(40, 110, 255, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tri.translated(0, 2));
  p.setPen(QPen(Theme::acc().now(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Theme::acc().now());
  p.drawPath(tri);
}
