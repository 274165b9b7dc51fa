#include "Studio/Scenes/TallyRing.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"

TallyRing::TallyRing(QWidget* parent) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TallyRing::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  // The view reaches 20 points past the picture on every side, room for the glow.
  QRectF r = bounds().adjusted(19, 19, -19, -19);
  QPainterPath path = roundedPath(r, 9);
  if (glow) {
    QColor halo(79, 141, 255);
    for (int i = 6; i >= 1; --i) {
      halo.setAlphaF(0.55f / 6);
      p.setPen(QPen(halo, 2 + i * 3));
      p.drawPath(path);
    }
  }
  p.setPen(QPen(color.now(), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}
