#pragma once
// Forwards a text field's typing, Return and end of editing to closures. Attached to a field
// (a QLineEdit, or a QPlainTextEdit for multi-line text) as its child, so it lives as long as
// the field. With `newline`, Return puts a line break in the text instead of calling `onEnter`.
// Without `onEnter`, Return is left to the field.
#include <QObject>
#include <functional>

class FieldHandler : public QObject {
  Q_OBJECT
 public:
  explicit FieldHandler(QWidget* field);
  std::function<void(const QString&)> onChange;
  std::function<void(const QString&)> onEnter;
  std::function<void(const QString&)> onEnd;
  bool newline = false;
  // Handles Return as the field would see it; true when consumed.
  bool enter();
  QString text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* field_;
};
