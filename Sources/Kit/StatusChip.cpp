#include "Kit/StatusChip.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/ShText.h"
#include "Kit/Tooltips.h"

StatusChip::StatusChip(const QString& t, const QString& to, QWidget* parent) : KitView(parent), text(t), tone(to) {
  Tooltips::setTip(this, text);
}

QFont StatusChip::font() { return ShText::font(12, QFont::DemiBold, -0.12); }

double StatusChip::naturalWidth() const { return std::ceil(ShText::width(text, font())) + 38; }

QColor StatusChip::textColor() const {
  bool light = Theme::isLight();
  if (tone == "green") return light ? Theme::pvwName().now() : QColor(0x7E, 0xE2, 0xA8);
  if (tone == "red") return Theme::redText().now();
  if (tone == "violet") return light ? QColor(0x6E, 0x3F, 0xC2) : QColor(0xC4, 0xA8, 0xFF);
  if (tone == "amber") return Theme::amberText().now();
  return Theme::mut().now();
}

QColor StatusChip::dotColor() const {
  if (tone == "green") return Theme::pvw().now();
  if (tone == "red") return Theme::live().now();
  if (tone == "violet") return QColor(0xA7, 0x7B, 0xFF);
  if (tone == "amber") return Theme::amber().now();
  return Theme::faint().now();
}

void StatusChip::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  p.fillPath(roundedPath(b, 16), Theme::s2().now());
  if (Theme::isLight()) p.strokePath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 16), QPen(Theme::raisedLine().now(), 1));
  p.setPen(Qt::NoPen);
  p.setBrush(dotColor());
  p.drawEllipse(QRectF(12, b.height() / 2 - 3.5, 7, 7));
  QFont f = font();
  ShText::line(p, text, f, textColor(), 26, b.height() / 2, std::min(b.width() - 38, ShText::width(text, f)));
}
