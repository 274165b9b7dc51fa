#pragma once
// Shortens a text to a width with "…" at its end, dropping whole user-perceived characters, so a
// cut never leaves half a surrogate pair or an accent without its letter.
#include <QFont>
#include <QString>

// The text when it fits `maxWidth` in `font` (or when no positive width is given), else its longest
// leading whole characters that fit with "…" after them; "…" alone when not even one fits.
QString qelCut(const QString& text, const QFont& font, double maxWidth);
