#include "Kit/ShInput.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/KitFont.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
// Colours that follow the theme each time the field paints.
void ink(QWidget* field) {
  QPalette pal = field->palette();
  pal.setColor(QPalette::Text, Theme::fg().now());
  pal.setColor(QPalette::PlaceholderText, Theme::faint().now());
  pal.setColor(QPalette::Highlight, Theme::selection().now());
  pal.setColor(QPalette::HighlightedText, Theme::fg().now());
  pal.setColor(QPalette::Base, Qt::transparent);
  if (pal != field->palette()) field->setPalette(pal);
}

// The focus report of both field kinds: gained on the next main-queue turn, lost at once.
void report(QWidget* field, const std::function<void(bool)>& onFocus, bool gained) {
  if (!onFocus) return;
  if (!gained) return onFocus(false);
  QPointer<QWidget> alive(field);
  Dispatch::main([alive, onFocus] {
    if (alive) onFocus(true);
  });
}
}  // namespace

ShFocusField::ShFocusField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void ShFocusField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  ink(this);
  report(this, onFocus, true);
}

void ShFocusField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  report(this, onFocus, false);
}

ShFocusText::ShFocusText(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {}

void ShFocusText::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  ink(this);
  report(this, onFocus, true);
}

void ShFocusText::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  report(this, onFocus, false);
}

ShFocusRing::ShFocusRing(QWidget* parent) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ShFocusRing::paint(QPainter& p) { p.fillPath(roundedPath(rect(), radius), Theme::focusRing().now()); }

ShInput::ShInput(const QString& text, const QString& placeholder, double s, double radius, bool multi, QWidget* parent)
    : FlatView(Theme::field(), radius, parent), fontSize(s), multiline(multi), ring_(new ShFocusRing) {
  setBorder(Token{Qt::transparent, Theme::fieldLine().light}, 1);
  QFont font = KitFont::system(fontSize);
  auto focus = [this](bool on) {
    isFocused = on;
    ring();
  };
  if (multiline) {
    auto* f = new ShFocusText(text, this);
    f->setPlaceholderText(placeholder);
    f->setFrameShape(QFrame::NoFrame);
    f->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    f->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->viewport()->setAutoFillBackground(false);
    f->document()->setDocumentMargin(0);
    f->onFocus = focus;
    field_ = f;
  } else {
    auto* f = new ShFocusField(text, this);
    f->setPlaceholderText(placeholder);
    f->setFrame(false);
    f->onFocus = focus;
    field_ = f;
  }
  field_->setFont(font);
  field_->setAttribute(Qt::WA_MacShowFocusRect, false);
  field_->setAutoFillBackground(false);
  ink(field_);
  ring_->hide();
}

ShInput::~ShInput() { delete ring_.data(); }

void ShInput::paint(QPainter& p) {
  FlatView::paint(p);
  ink(field_);
}

QString ShInput::text() const { return line() ? line()->text() : lines()->toPlainText(); }

void ShInput::setText(const QString& t) {
  if (line())
    line()->setText(t);
  else
    lines()->setPlainText(t);
}

void ShInput::layoutChildren() {
  if (multiline) {
    field_->setGeometry(9, 8, std::max(0, width() - 20), std::max(0, height() - 16));
  } else {
    QFontMetricsF fm(KitFont::system(fontSize));
    int h = int(std::ceil(fm.ascent() + fm.descent()));
    field_->setGeometry(12, int((height() - (h + 2)) / 2.0), std::max(0, width() - 24), h + 2);
  }
  ink(field_);
  ring();
}

void ShInput::ring() {
  if (!ring_ || !parentWidget()) return;
  if (ring_->parentWidget() != parentWidget()) ring_->setParent(parentWidget());
  ring_->stackUnder(this);
  ring_->radius = radius() + 3;
  ring_->setGeometry(geometry().adjusted(-3, -3, 3, 3));
  bool shown = isFocused && field_->hasFocus() && isVisibleTo(window()) && !isHidden();
  for (QWidget* w = this; w && shown; w = w->parentWidget())
    if (w->isHidden()) shown = false;
  ring_->setVisible(shown);
}

void ShInput::moveEvent(QMoveEvent* event) {
  FlatView::moveEvent(event);
  ring();
}

void ShInput::mousePressEvent(QMouseEvent* event) {
  field_->setFocus(Qt::MouseFocusReason);
  FlatView::mousePressEvent(event);
}

bool ShInput::event(QEvent* event) {
  bool handled = FlatView::event(event);
  switch (event->type()) {
    case QEvent::ParentChange:
      if (!parentWidget() && ring_) ring_->setParent(nullptr);
      ring();
      break;
    case QEvent::Show:
    case QEvent::Hide:
      ring();
      break;
    default:
      break;
  }
  return handled;
}
