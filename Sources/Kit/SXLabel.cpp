#include "Kit/SXLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>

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
  restyle();
}

void SXLabel::setElide(Qt::TextElideMode mode) {
  elide_ = mode;
  restyle();
}

QSize SXLabel::sizeHint() const {
  QFontMetrics fm(font());
  return {fm.horizontalAdvance(full_) + 2, fm.height()};
}

QSize SXLabel::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void SXLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  restyle();
}

void SXLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) restyle();
}

void SXLabel::restyle() {
  QString shown = width() > 0 ? QFontMetrics(font()).elidedText(full_, elide_, width()) : full_;
  if (shown != text()) QLabel::setText(shown);
  // A tool tip renders markup whenever the text looks like it: the full text is escaped first.
  setToolTip(shown != full_ ? Qt::convertFromPlainText(full_, Qt::WhiteSpaceNormal) : QString());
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
