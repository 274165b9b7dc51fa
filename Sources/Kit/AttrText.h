#pragma once
// Styled text: a whole text with one font, one colour and a letter spacing in points.
#include <QColor>
#include <QFont>
#include <QString>

struct AttrText {
  QString text;
  QFont font;
  QColor color;
  double kern = 0;
  // The font with the kerning applied, ready for a painter or a label.
  QFont styledFont() const;
};

AttrText attr(const QString& text, const QFont& font, const QColor& color, double kern = 0);
