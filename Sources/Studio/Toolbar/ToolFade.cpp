#include "Studio/Toolbar/ToolFade.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

ToolFade::ToolFade(Token fill, QWidget* parent) : KitView(parent), fill_(fill) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ToolFade::setEnds(bool left, bool right) {
  if (left == left_ && right == right_) return;
  left_ = left, right_ = right;
  update();
}

void ToolFade::paint(QPainter& p) {
  QRectF b = bounds();
  double w = std::min(width, b.width() / 2);
  QColor solid = fill_.now(), clear = solid;
  clear.setAlpha(0);
  auto band = [&](double from, double to) {
    QLinearGradient g(from, 0, to, 0);
    g.setColorAt(0, solid);
    g.setColorAt(1, clear);
    p.fillRect(QRectF(std::min(from, to), 0, w, b.height()), g);
  };
  if (left_) band(0, w);
  if (right_) band(b.width(), b.width() - w);
}
