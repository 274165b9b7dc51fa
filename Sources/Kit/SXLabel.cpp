#include "Kit/SXLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include "Kit/Tooltips.h"

SXLabel::SXLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(false);
  setFullText(text);
}

void SXLabel::setFullText(const QString& text) {
  full_ = text;
  styled_.reset();
  restyle();
}

void SXLabel::setAttrText(const AttrText& text) {
  full_ = text.text;
  styled_ = text;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, text.color);
  setPalette(p);
  restyle();
}

void SXLabel::setInk(const Token& ink) {
  ink_ = ink;
  update();
}

void SXLabel::paintEvent(QPaintEvent* event) {
  if (ink_) {
    Theme::Drawing appearance(this);
    QColor c = ink_->now();
    if (palette().color(QPalette::WindowText) != c) {
      QPalette p = palette();
      p.setColor(QPalette::WindowText, c);
      setPalette(p);
    }
  }
  QLabel::paintEvent(event);
}

void SXLabel::setElide(Qt::TextElideMode mode) {
  elide_ = mode;
  restyle();
}

QFont SXLabel::shownFont() const {
  if (styled_) return styled_->styledFont();
  QFont f = font();
  double size = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF();
  f.setLetterSpacing(QFont::AbsoluteSpacing, -0.01 * size);
  return f;
}

QSize SXLabel::sizeHint() const {
  QFontMetrics fm(shownFont());
  return {fm.horizontalAdvance(full_) + 2, fm.height()};
}

QSize SXLabel::minimumSizeHint() const { return {0, QFontMetrics(shownFont()).height()}; }

void SXLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  restyle();
}

void SXLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) restyle();
}

void SXLabel::restyle() {
  if (restyling_) return;
  restyling_ = true;
  QFont f = shownFont();
  if (!(f == font()) || f.letterSpacing() != font().letterSpacing()) setFont(f);
  QString shown = width() > 0 ? QFontMetrics(f).elidedText(full_, elide_, width()) : full_;
  if (shown != text()) QLabel::setText(shown);
  // A system tooltip would hide the tip of the card around the label: the full text goes to a kit tip.
  setToolTip({});
  if (shown != full_)
    Tooltips::setTip(this, full_);
  else
    Tooltips::clearTip(this);
  restyling_ = false;
}

SXLabel* label(const QString& text, const QFont& font, const QColor& color, Qt::Alignment alignment) {
  auto* l = new SXLabel();
  l->setFont(font);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  l->setAlignment(alignment);
  l->setFullText(text);
  return l;
}

SXLabel* label(const QString& text, const QFont& font, const Token& ink, Qt::Alignment alignment) {
  SXLabel* l = label(text, font, ink.in(Theme::isLight()), alignment);
  l->setInk(ink);
  return l;
}
