#include "Studio/Toolbar/ToolArrow.h"

#include <QMouseEvent>
#include <QPainter>

#include "Kit/Theme.h"
#include "Studio/Header/HdrIcon.h"

ToolArrow::ToolArrow(bool isLeft, QWidget* parent) : KitControl(parent), isLeft(isLeft) {
  setToolTip(isLeft ? "More tools to the left" : "More tools to the right");
}

void ToolArrow::paint(QPainter& p) {
  QRectF b = bounds();
  // The soft drop shadow under the disc, stronger in the dark appearance.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, Theme::isLight() ? 20 : 56));
  p.drawEllipse(b.adjusted(1, 2.5, -1, 0.5));
  p.setBrush(hover() ? Theme::acc().now() : Theme::s2().now());
  p.setPen(QPen(Theme::line2().now(), 1));
  p.drawEllipse(b.adjusted(0.5, 0.5, -0.5, -0.5));
  QPointF c = b.center();
  HdrIcon::draw(p, isLeft ? "chevron-left" : "chevron-right", QRectF(c.x() - 7, c.y() - 7, 14, 14),
                hover() ? QColor(Qt::white) : Theme::fg().now());
}

void ToolArrow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  if (onPress) onPress();
}
