#include "Studio/Ink/InkSize.h"

#include <QPainter>

InkSize::InkSize(int size_, bool on_, std::function<void()> act, QWidget* parent) : KitControl(parent), size(size_), on(on_) {
  action = std::move(act);
}

void InkSize::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  p.setPen(Qt::NoPen);
  if (hover()) {
    p.setBrush(QColor(255, 255, 255, 26));
    p.drawEllipse(b);
  }
  double d = 4.0 * size + 4;
  p.setBrush(QColor(0xF5, 0xF5, 0xF7, on ? 255 : 140));
  p.drawEllipse(QRectF(b.center().x() - d / 2, b.center().y() - d / 2, d, d));
}
