#include "Studio/Ink/InkDot.h"

#include <QPainter>

InkDot::InkDot(QString color_, bool on_, std::function<void()> act, QWidget* parent) : KitControl(parent), color(std::move(color_)), on(on_) {
  action = std::move(act);
}

void InkDot::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds(), disc = b;
  p.setPen(Qt::NoPen);
  if (on) {
    p.setBrush(Qt::white);
    p.drawEllipse(b);
    p.setBrush(QColor(0x14, 0x16, 0x1A));
    p.drawEllipse(b.adjusted(1, 1, -1, -1));
    disc = b.adjusted(3, 3, -3, -3);
  }
  QColor c(color);
  p.setBrush(c.isValid() ? c : QColor(Qt::black));
  p.drawEllipse(disc);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 64), 1));
  p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
}
