#include "Kit/HelpText.h"

#include <QFontMetricsF>
#include <cmath>

#include "Kit/KitFont.h"

HelpText::HelpText(const QString& text, double size, const QColor& colour, QWidget* parent)
    : WrapText(text, KitFont::system(size), std::nullopt, parent) {
  setColour(colour);
}

HelpText::HelpText(const QString& text, double size, const Token& ink, QWidget* parent)
    : WrapText(text, KitFont::system(size), ink, parent) {}

HelpText::HelpText(const QString& text, const QFont& font, std::optional<Token> ink, QWidget* parent)
    : WrapText(text, font, std::move(ink), parent) {}

ParaLine paraLine(const QFont& font, double size, double lineHeight) {
  double line = std::lround(lineHeight * size);
  QFontMetricsF m(font);
  double natural = std::ceil(m.ascent() + m.descent() + m.leading());
  return {line, std::max(0.0, (line - natural) / 2) * 0.6};
}

HelpText* shPara(const QString& text, double size, const Token& ink, std::optional<QFont> font, double lineHeight) {
  QFont f = KitFont::spaced(font.value_or(KitFont::system(size)), size * -0.01);
  auto* para = new HelpText(text, f, ink);
  ParaLine l = paraLine(f, size, lineHeight);
  para->lineHeight = l.line;
  para->baselineShift = l.lift;
  return para;
}
