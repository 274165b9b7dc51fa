#include "Kit/KeyInput.h"

#include <QKeyEvent>

#include "Kit/EdInk.h"
#include "Kit/Form.h"
#include "Kit/SXTextField.h"

KeyInput::KeyInput(const QString& text, bool secure, const QString& placeholder, QWidget* parent)
    : FlatView(Form::fieldFill(), 8, parent), field(new SXTextField(text, this)) {
  setBorder(Form::fieldBorder());
  field->drawsBackground = false;
  field->setTextMargins(0, 0, 0, 0);
  field->setFont(Form::fieldFont());
  field->ink = Theme::fg();
  field->setPlaceholderText(placeholder);
  if (secure) field->setEchoMode(QLineEdit::Password);
  field->installEventFilter(this);
  resize(200, 32);
}

void KeyInput::layoutChildren() {
  QRectF b = bounds();
  place(field, QRectF(12, (b.height() - 22) / 2, std::max(0.0, b.width() - 24), 22));
}

bool KeyInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field && commit) {
    if (event->type() == QEvent::FocusOut) {
      commit(field->text());
    } else if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) commit(field->text());
    }
  }
  return FlatView::eventFilter(watched, event);
}
