#include "Studio/Transition/StingerButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

StingerButton::StingerButton(QWidget* parent) : KitControl(parent) {}

void StingerButton::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  QPen pen(hover() ? Theme::acc().now() : Theme::edge2().now(), 1);
  pen.setDashPattern({3, 2});
  p.strokePath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 6), pen);
  QFont f = KitFont::spaced(KitFont::system(11), -0.105);
  p.setFont(f);
  p.setPen(hover() ? Theme::fg().now() : Theme::mut().now());
  double room = std::max(b.width() - 8, 0.0);
  p.drawText(QRectF(4, 0, room, b.height()), Qt::AlignCenter, QFontMetricsF(f).elidedText(title, Qt::ElideRight, room));
}
