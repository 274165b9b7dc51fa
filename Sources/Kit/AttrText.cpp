#include "Kit/AttrText.h"

QFont AttrText::styledFont() const {
  QFont f = font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, kern);
  return f;
}

AttrText attr(const QString& text, const QFont& font, const QColor& color, double kern) { return AttrText{text, font, color, kern}; }
