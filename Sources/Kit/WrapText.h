#pragma once
// Plain text that wraps at word boundaries within the view's width, at most `maxLines` lines
// with the last shown line cut with an ellipsis (0: every line). It paints through the kit, so it
// fades with its card. The line height is the font's unless set exactly.
#include <QFont>
#include <optional>

#include "Kit/KitView.h"
#include "Kit/Theme.h"

class WrapText : public KitView {
  Q_OBJECT
 public:
  WrapText(const QString& text, const QFont& font, std::optional<Token> ink, QWidget* parent = nullptr);
  void setText(const QString& text);
  const QString& text() const { return text_; }
  const QFont& font() const { return font_; }
  void setColour(const QColor& colour);
  void setInk(const Token& ink);

  int maxLines = 0;
  // An exact line height, and how far the text sits below the top of each line.
  std::optional<double> lineHeight;
  double baselineShift = 0;

  // The width of the text on one line, rounded up.
  int naturalWidth() const;
  // The lines shown at a width (the last one already cut).
  QStringList linesAt(double width) const;
  std::optional<double> fitHeight(double width) override;

 protected:
  void paint(QPainter& p) override;

 private:
  double step() const;
  QString text_;
  QFont font_;
  std::optional<Token> ink_;
  QColor colour_;
};
