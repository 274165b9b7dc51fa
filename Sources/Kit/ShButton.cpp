#include "Kit/ShButton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/QelIcon.h"
#include "Kit/ShText.h"

ShButton::ShButton(const QString& t, Kind k, std::function<void()> act, const QString& i, QWidget* parent)
    : KitControl(parent), title(t), kind(k), icon(i) {
  action = std::move(act);
  fit();
}

QFont ShButton::titleFont() const { return ShText::font(fontSize, weight, -0.01 * fontSize); }

double ShButton::iconPart() const {
  if (icon.isEmpty()) return 0;
  return title.isEmpty() ? iconSize : iconSize + 6;
}

QSize ShButton::sizeHint() const {
  double w;
  if (!icon.isEmpty() && title.isEmpty()) {
    w = std::max(buttonHeight, iconSize + 2 * padX);
  } else {
    w = 2 * padX + std::ceil(ShText::width(title, titleFont())) + iconPart();
  }
  return {int(std::ceil(w)), int(std::ceil(buttonHeight))};
}

std::optional<QColor> ShButton::fillNow() const {
  double a = isEnabled() ? 1 : 0.45;
  std::optional<QColor> c;
  switch (kind) {
    case Kind::plain: c = (hot() ? Theme::s5() : Theme::s4()).now(); break;
    case Kind::primary: c = (hot() ? Theme::btnHover() : Theme::btn()).now(); break;
    case Kind::danger: c = (hot() ? Theme::dangerHover() : Theme::dangerFill()).now(); break;
    case Kind::ghost: if (hot()) c = Theme::s2().now(); break;
    case Kind::active: c = Theme::acc().now(0.15); break;
  }
  if (c) c->setAlphaF(float(c->alphaF() * a));
  return c;
}

QColor ShButton::inkNow() const {
  QColor c;
  switch (kind) {
    case Kind::plain: c = Theme::fg().now(); break;
    case Kind::primary: c = Qt::white; break;
    case Kind::danger: c = Theme::dangerText().now(); break;
    case Kind::ghost: c = (hot() ? Theme::fg() : Theme::mut()).now(); break;
    case Kind::active: c = Theme::acc().now(); break;
  }
  c.setAlphaF(isEnabled() ? 1 : 0.45f);
  return c;
}

void ShButton::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  if (auto f = fillNow()) p.fillPath(roundedPath(b, std::min(radius, b.height() / 2)), *f);
  QColor ink = inkNow();
  QFont font = titleFont();
  double tw = ShText::width(title, font), iw = iconPart();
  double x = std::round((b.width() - tw - iw) / 2);
  if (!icon.isEmpty()) {
    QRectF box(x, (b.height() - iconSize) / 2, iconSize, iconSize);
    std::string name = icon.toStdString();
    if (QelIcon::table().count(name))
      QelIcon::draw(p, name, box, ink, 1.75);
    else
      QelIcon::drawSymbol(p, name, box.center(), iconSize - 1, ink);
    x += iw;
  }
  if (!title.isEmpty()) ShText::line(p, title, font, ink, x, b.height() / 2, std::max(tw, b.width() - x));
}
