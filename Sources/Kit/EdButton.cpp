#include "Kit/EdButton.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/EdInk.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"

EdButton::EdButton(const QString& t, const QString& i, Look l, std::function<void()> act, QWidget* parent)
    : KitControl(parent), title(t), icon(i), look(l) {
  action = std::move(act);
}

void EdButton::paint(QPainter& p) {
  const bool hov = hover();
  std::optional<QColor> fill, stroke;
  QColor text;
  QFont font = KitFont::system(12, QFont::DemiBold);
  double r = 6;
  using L = Look;
  switch (look) {
    case L::quick:
      fill = Theme::s2().now(), stroke = Theme::edge2().now(), text = (hov ? Theme::fg() : Theme::mut()).now();
      font = KitFont::system(11, QFont::DemiBold);
      break;
    case L::segOn: fill = EdInk::blue().now(), text = Qt::white; break;
    case L::segOff:
      if (hov) fill = Theme::tint(0.04).now();
      text = EdInk::segOff().now();
      break;
    case L::sm:
      fill = (hov ? Theme::s5() : Theme::s4()).now(), text = Theme::fg().now(), font = KitFont::system(12);
      break;
    case L::smPrimary:
      fill = (hov ? Theme::btnHover() : Theme::btn()).now(), text = Qt::white, font = KitFont::system(12);
      break;
    case L::place:
      fill = (hov ? EdInk::placeHover() : EdInk::placeBg()).now();
      stroke = (hov ? EdInk::placeLineHover() : EdInk::placeLine()).now();
      text = Theme::mut().now(), font = KitFont::system(11, QFont::DemiBold), r = 8;
      break;
    case L::seg2:
      if (hov) fill = Theme::tint(0.05).now();
      text = Theme::labelHi().now(), font = KitFont::system(17), r = 0;
      break;
    case L::plus:
      stroke = EdInk::groupLine().now(), text = Theme::labelHi().now(), font = KitFont::system(17), r = height() / 2.0;
      break;
    case L::danger: fill = Theme::live().now(0.15), text = Theme::live().now(), font = KitFont::system(12); break;
  }
  QRectF b = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path = roundedPath(b, r);
  if (fill) p.fillPath(path, *fill);
  if (stroke) p.strokePath(path, QPen(*stroke, 1));
  double alpha = isEnabled() ? 1.0 : 0.35;
  if (drawGlyph) {
    drawGlyph(p, rect(), (hov ? EdInk::glyphHover() : EdInk::glyph()).now(alpha));
    return;
  }
  text.setAlphaF(float(text.alphaF() * alpha));
  drawIconTitle(p, rect(), icon, font.pixelSize(), title, font, text);
}
