#include "Kit/FieldHandler.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

FieldHandler::FieldHandler(QWidget* field) : QObject(field), field_(field) {
  field->installEventFilter(this);
  if (auto* line = qobject_cast<QLineEdit*>(field)) {
    connect(line, &QLineEdit::textChanged, this, [this] {
      if (onChange) onChange(text());
    });
    connect(line, &QLineEdit::editingFinished, this, [this] {
      if (onEnd) onEnd(text());
    });
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) {
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
      if (onChange) onChange(text());
    });
  }
}

QString FieldHandler::text() const {
  if (auto* line = qobject_cast<QLineEdit*>(field_)) return line->text();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(field_)) return edit->toPlainText();
  return {};
}

bool FieldHandler::enter() {
  if (newline) {
    if (auto* line = qobject_cast<QLineEdit*>(field_)) line->insert("\n");
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field_)) edit->insertPlainText("\n");
    return true;
  }
  if (!onEnter) return false;
  onEnter(text());
  return true;
}

bool FieldHandler::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      bool ret = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (ret && !(key->modifiers() & ~Qt::KeypadModifier) && enter()) return true;
    } else if (event->type() == QEvent::FocusOut && qobject_cast<QPlainTextEdit*>(field_) && onEnd) {
      onEnd(text());
    }
  }
  return QObject::eventFilter(watched, event);
}
