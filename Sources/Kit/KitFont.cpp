#include "Kit/KitFont.h"

#include <QFontMetricsF>
#include <cmath>

namespace KitFont {
QFont system(double size, QFont::Weight weight) {
  QFont f(QStringLiteral("Inter"));
  f.setPixelSize(std::max(1, int(std::lround(size))));
  f.setWeight(weight);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QFont monoDigits(double size, QFont::Weight weight) {
  QFont f = system(size, weight);
  f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Inter")});
  return f;
}

QFont spaced(QFont f, double kern) {
  f.setLetterSpacing(QFont::AbsoluteSpacing, kern);
  return f;
}

int textWidth(const QString& text, const QFont& font) {
  if (text.isEmpty()) return 0;
  return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}
}  // namespace KitFont
