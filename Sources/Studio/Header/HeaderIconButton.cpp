#include "Studio/Header/HeaderIconButton.h"

#include <QPainter>

#include "Kit/Theme.h"
#include "Studio/Header/HdrIcon.h"

HeaderIconButton::HeaderIconButton(const std::string& icon, const QString& tip, QWidget* parent) : KitControl(parent), icon(icon) {
  setToolTip(tip);
}

void HeaderIconButton::paint(QPainter& p) {
  QRectF b = bounds();
  if (hover()) {
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::s3().now());
    p.drawEllipse(b);
  }
  QPointF c = b.center();
  HdrIcon::draw(p, icon, QRectF(c.x() - 9, c.y() - 9, 18, 18), hover() ? Theme::fg().now() : Theme::mut().now());
}
