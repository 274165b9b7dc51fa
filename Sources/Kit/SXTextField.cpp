#include "Kit/SXTextField.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/EdInk.h"
#include "Kit/KitFont.h"

SXTextField::SXTextField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  setFrame(false);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setTextMargins(6, 0, 6, 0);
}

void SXTextField::paintEvent(QPaintEvent* event) {
  {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Theme::Drawing appearance(this);
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (drawsBackground) p.fillPath(roundedPath(r, radius), Theme::inputBg().now());
    if (lineToken) p.strokePath(roundedPath(r, radius), QPen(lineToken->now(), 1));
    QPalette pal = palette();
    QColor text = ink.now(isEnabled() ? 1.0 : 0.5);
    if (pal.color(QPalette::Text) != text || pal.color(QPalette::Base) != QColor(Qt::transparent)) {
      pal.setColor(QPalette::Text, text);
      pal.setColor(QPalette::Base, Qt::transparent);
      pal.setColor(QPalette::PlaceholderText, Theme::faint().now());
      setPalette(pal);
    }
  }
  QLineEdit::paintEvent(event);
}

SXTextField* sxText(const QString& text, double size, int height, bool mono) {
  auto* f = new SXTextField(text);
  f->setFont(mono ? KitFont::monoDigits(size) : KitFont::system(size));
  f->lineToken = Theme::inputLine();
  f->radius = 8;
  f->resize(f->width(), height);
  return f;
}

InputView::InputView(const QString& text, const QString& placeholder, bool readOnly, bool mono, std::function<void(const QString&)> c,
                     QWidget* parent)
    : FlatView(Form::fieldFill(), 8, parent), change(std::move(c)), field_(new SXTextField(text, this)), ring_(0) {
  setBorder(Form::fieldBorder());
  field_->drawsBackground = false;
  field_->setTextMargins(0, 0, 0, 0);
  field_->setFont(mono ? KitFont::monoDigits(13) : Form::fieldFont());
  field_->ink = readOnly ? Theme::mut() : Theme::fg();
  field_->setPlaceholderText(placeholder);
  field_->setReadOnly(readOnly);
  field_->installEventFilter(this);
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (change) change(t);
  });
  resize(200, 32);
}

void InputView::layoutChildren() { field_->setGeometry(12, (height() - 22) / 2, std::max(0, width() - 24), 22); }

bool InputView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_) {
    if (event->type() == QEvent::FocusIn) {
      ring_.go(1, this, 0.15);
    } else if (event->type() == QEvent::FocusOut) {
      ring_.go(0, this, 0.15);
      if (!enterOnly && commit) commit(field_->text());
    } else if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && enterOnly && commit) commit(field_->text());
    }
  }
  return FlatView::eventFilter(watched, event);
}

void InputView::paint(QPainter& p) {
  FlatView::paint(p);
  if (ring_.t <= 0) return;
  // The ring lies inside the bounds here: a child cannot paint outside its own rectangle.
  QColor c = Theme::focusRing().now(ring_.t);
  p.strokePath(roundedPath(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius() - 1), QPen(c, 3));
}
