#include "Kit/ShMode.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/ShText.h"

ShMode::ShMode(const QString& t, const QString& h, bool o, std::function<void()> act, QWidget* parent)
    : KitControl(parent), title(t), hint(h), on(o) {
  action = std::move(act);
}

QColor ShMode::fillNow() const {
  if (on) return accent.now(0.1);
  if (Theme::isLight()) return (hover() ? Theme::s3() : Theme::s2()).now();
  return QColor(255, 255, 255, hover() ? 15 : 8);
}

QColor ShMode::outlineNow() const {
  if (on) return accent.now();
  return Theme::isLight() ? QColor(0, 0, 0, 31) : QColor(255, 255, 255, 26);
}

void ShMode::paint(QPainter& p) {
  QPainterPath shape = roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
  p.fillPath(shape, fillNow());
  p.strokePath(shape, QPen(outlineNow(), 1));
  QFont tf = ShText::font(15, QFont::Bold, -0.14);
  double room = width() - 24;
  ShText::line(p, title, tf, Theme::fg().now(), 12, hint.isEmpty() ? height() / 2.0 : 21.5, std::min(room, ShText::width(title, tf)));
  if (!hint.isEmpty()) {
    QFont hf = ShText::font(12, QFont::Normal, -0.12);
    ShText::line(p, hint, hf, Theme::faint().now(), 12, 42.5, std::min(room, ShText::width(hint, hf)));
  }
}
