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
  double room = std::max(b.width() - 8, 0.0);
  // The column is narrow: a title steps down to 9 pt before it loses its end.
  QFont f;
  for (double size = 11; size >= 9; size -= 0.5) {
    f = KitFont::spaced(KitFont::system(size), -0.105);
    if (QFontMetricsF(f).horizontalAdvance(title) <= room) break;
  }
  p.setFont(f);
  p.setPen(hover() ? Theme::fg().now() : Theme::mut().now());
  p.drawText(QRectF(4, 0, room, b.height()), Qt::AlignCenter, QFontMetricsF(f).elidedText(title, Qt::ElideRight, room));
}
