#include "Kit/WrapText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

WrapText::WrapText(const QString& text, const QFont& font, std::optional<Token> ink, QWidget* parent)
    : KitView(parent), text_(text), font_(font), ink_(std::move(ink)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WrapText::setText(const QString& text) {
  text_ = text;
  update();
}

void WrapText::setInk(const Token& ink) {
  ink_ = ink;
  update();
}

void WrapText::setColour(const QColor& colour) {
  colour_ = colour;
  ink_.reset();
  update();
}

int WrapText::naturalWidth() const {
  QString flat = text_;
  flat.replace('\n', ' ');
  return int(std::ceil(QFontMetricsF(font_).horizontalAdvance(flat)));
}

double WrapText::step() const { return lineHeight ? *lineHeight : QFontMetricsF(font_).lineSpacing(); }

QStringList WrapText::linesAt(double width) const {
  QStringList out;
  QString shown = text_;
  shown.replace('\n', QChar::LineSeparator);
  QTextLayout layout(shown, font_);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1.0, width));
    if (maxLines > 0 && out.size() == maxLines - 1) {
      // The last allowed line takes the rest of the text, cut to the width.
      QString rest = shown.mid(line.textStart()).replace(QChar::LineSeparator, ' ');
      out << QFontMetricsF(font_).elidedText(rest, Qt::ElideRight, std::max(1.0, width));
      break;
    }
    out << shown.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

std::optional<double> WrapText::fitHeight(double width) {
  int n = int(linesAt(width).size());
  return std::ceil(std::max(1, n) * step());
}

void WrapText::paint(QPainter& p) {
  p.setFont(font_);
  p.setPen(ink_ ? ink_->now() : colour_);
  QFontMetricsF m(font_);
  double h = step();
  // An exact line puts the extra room above the glyphs; the shift raises them a little.
  double y = lineHeight ? h - m.descent() - baselineShift : (h - m.height()) / 2 + m.ascent();
  for (const QString& line : linesAt(width())) {
    p.drawText(QPointF(0, y), line);
    y += h;
  }
}
