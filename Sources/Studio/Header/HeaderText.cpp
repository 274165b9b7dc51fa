#include "Studio/Header/HeaderText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

HeaderText::HeaderText(const QString& text, const QFont& font, const Token& ink, QWidget* parent)
    : KitView(parent), text_(text), font_(font), ink_(&ink) {}

void HeaderText::setInk(const Token& ink) {
  if (&ink == ink_) return;
  ink_ = &ink;
  update();
}

void HeaderText::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

QSizeF HeaderText::fit() const {
  QFontMetricsF m(font_);
  return QSizeF(std::ceil(m.horizontalAdvance(text_)), std::ceil(m.height()));
}

void HeaderText::paint(QPainter& p) {
  p.setFont(font_);
  p.setPen(ink_->now());
  p.drawText(bounds(), align_ | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}
