#include "Kit/SmallButton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"
#include "Kit/Theme.h"

SmallButton::SmallButton(const QString& t, Kind k, const QString& i, std::function<void()> act, QWidget* parent)
    : KitControl(parent), title(t), kind(k), icon(i) {
  action = std::move(act);
}

QSize SmallButton::sizeHint() const {
  QFont f = KitFont::system(fontSize, QFont::Medium);
  double w = QFontMetricsF(f).horizontalAdvance(title) + (icon.isEmpty() ? 0 : 19);
  return {int(std::ceil(w)) + (buttonHeight >= 36 ? 36 : 32), buttonHeight};
}

void SmallButton::paint(QPainter& p) {
  const bool hov = hover() && isEnabled();
  QColor fill, text;
  switch (kind) {
    case Kind::plain: fill = (hov ? Theme::s5() : Theme::s4()).now(), text = Theme::fg().now(); break;
    case Kind::primary: fill = (hov ? Theme::btnHover() : Theme::btn()).now(), text = Qt::white; break;
    case Kind::danger: fill = Theme::dangerFill().now(), text = Theme::dangerText().now(); break;
    case Kind::active: fill = Theme::acc().now(0.15), text = Theme::acc().now(); break;
  }
  double alpha = isEnabled() ? 1.0 : 0.45;
  fill.setAlphaF(float(fill.alphaF() * alpha));
  text.setAlphaF(float(text.alphaF() * alpha));
  p.fillPath(roundedPath(rect(), std::min(radius, height() / 2.0)), fill);
  QFont f = KitFont::spaced(KitFont::system(fontSize, QFont::Medium), -0.1);
  drawIconTitle(p, rect(), icon, fontSize, title, f, text);
}
