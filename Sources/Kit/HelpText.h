#pragma once
// Help paragraphs: wrapping plain text in the system font, and `shPara`, one with an exact line
// height and the kit's letter spacing for dense sheet help.
#include <optional>

#include "Kit/WrapText.h"

class HelpText : public WrapText {
  Q_OBJECT
 public:
  HelpText(const QString& text, double size, const QColor& colour, QWidget* parent = nullptr);
  HelpText(const QString& text, double size, const Token& ink, QWidget* parent = nullptr);
  HelpText(const QString& text, const QFont& font, std::optional<Token> ink, QWidget* parent = nullptr);
};

// A help paragraph whose lines are `lineHeight` × `size` points apart (rounded).
HelpText* shPara(const QString& text, double size, const Token& ink, std::optional<QFont> font = std::nullopt, double lineHeight = 1.45);
// The line pitch and the glyphs' lift for a font and a wanted line height.
struct ParaLine {
  double line;
  double lift;
};
ParaLine paraLine(const QFont& font, double size, double lineHeight);
