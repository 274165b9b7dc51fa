#include "Kit/EdInk.h"

#include "Kit/KitFont.h"

namespace {
QColor grey(int level, double alpha) {
  QColor c(level, level, level);
  c.setAlphaF(float(alpha));
  return c;
}
}  // namespace

#define VL_TOKEN(name, expr)     \
  const Token& name() {          \
    static const Token t = expr; \
    return t;                    \
  }

namespace EdInk {
VL_TOKEN(blue, Theme::dyn(0x2F6FE0, 0x0062C4))
const Token& segOff() { return Theme::mutText(); }
VL_TOKEN(placeBg, Theme::dyn(0x23262E, 0xDADADF))
VL_TOKEN(placeHover, Theme::dyn(0x2C3039, 0xCBCBD1))
VL_TOKEN(placeLine, (Token{QColor(0x2F, 0x33, 0x3D), grey(0, 0.12)}))
VL_TOKEN(placeLineHover, Theme::dyn(0x4C8DFF, 0x0062C4))
VL_TOKEN(groupLine, (Token{QColor(0x4A, 0x4F, 0x5B), grey(0, 0.2)}))
const Token& glyph() { return Theme::mutText(); }
const Token& glyphHover() { return Theme::labelHi(); }
const Token& head() { return Theme::labelSoft(); }
VL_TOKEN(headHover, Theme::dyn(0xFFFFFF, 0x1D1D1F))
VL_TOKEN(cardLine, (Token{grey(255, 0.07), grey(0, 0.08)}))
}  // namespace EdInk

namespace Form {
const Token& faint() { return Theme::faint(); }
VL_TOKEN(ok, (Token{Theme::pvw().dark, Theme::ok().light}))
VL_TOKEN(bad, (Token{QColor(0xFF, 0x6B, 0x6B), Theme::bad().light}))
VL_TOKEN(fieldFill, (Token{Theme::field().dark, QColor(Qt::white)}))
VL_TOKEN(fieldBorder, (Token{QColor(Qt::transparent), Theme::fieldLine().light}))
QFont fieldFont() { return KitFont::system(13); }
}  // namespace Form
#undef VL_TOKEN
