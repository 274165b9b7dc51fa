#pragma once
// The kit's fonts. Sizes are logical pixels (13 pt is a pixel size of 13). The system family is
// Inter; monospaced digits come from a family whose digits share one advance, as Qt 6.4 cannot
// switch font features on.
#include <QFont>

namespace KitFont {
QFont system(double size, QFont::Weight weight = QFont::Normal);
QFont monoDigits(double size, QFont::Weight weight = QFont::Normal);
// The kit's letter spacing of a label: −1% of the size.
inline double kern(const QFont& f) { return -0.01 * f.pixelSize(); }
// The font with an absolute letter spacing.
QFont spaced(QFont f, double kern);
// The width of a text in a font with letter spacing, rounded up.
int textWidth(const QString& text, const QFont& font);
}  // namespace KitFont
