#include "Studio/Ink/InkItem.h"

#include <QPainter>

#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

void InkItem::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  if (on_ || hover()) {
    p.setPen(Qt::NoPen);
    if (onBar) p.setBrush(QColor(255, 255, 255, on_ ? 46 : 22));
    else p.setBrush(on_ ? Theme::s4().now() : Theme::s3().now());
    p.drawRoundedRect(b.adjusted(2, 6, -2, -6), 8, 8);
  }
  if (!color_.isEmpty()) {
    QColor ring = onBar ? QColor(255, 255, 255, on_ ? 255 : 60) : (on_ ? Theme::fg().now() : Theme::edge2().now());
    p.setPen(QPen(ring, on_ ? 2 : 1));
    p.setBrush(QColor(color_));
    p.drawEllipse(b.center(), dot_, dot_);
  } else {
    QColor ink = onBar ? (on_ ? Theme::acc().dark : QColor(235, 235, 240)) : (on_ ? Theme::acc().now() : Theme::fg().now());
    QelIcon::drawSymbol(p, icon_.toStdString(), b.center(), 16, ink);
  }
}
