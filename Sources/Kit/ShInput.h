#pragma once
// The tool sheets' text input: a flat field box holding a borderless one-line field (or a
// wrapping multi-line one) that reports its focus, and a halo drawn 3 points around the box by a
// sibling just below it while the field is being edited. The halo never takes clicks.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

#include "Kit/FlatView.h"

class ShFocusField : public QLineEdit {
  Q_OBJECT
 public:
  explicit ShFocusField(const QString& text, QWidget* parent = nullptr);
  std::function<void(bool)> onFocus;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class ShFocusText : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ShFocusText(const QString& text, QWidget* parent = nullptr);
  std::function<void(bool)> onFocus;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class ShFocusRing : public KitView {
  Q_OBJECT
 public:
  explicit ShFocusRing(QWidget* parent = nullptr);
  double radius = 11;

 protected:
  void paint(QPainter& p) override;
};

class ShInput : public FlatView {
  Q_OBJECT
 public:
  ShInput(const QString& text, const QString& placeholder, double size = 13, double radius = 10, bool multiline = false,
          QWidget* parent = nullptr);
  ~ShInput() override;
  // The editing widget: a ShFocusField, or a ShFocusText when multi-line.
  QWidget* field() const { return field_; }
  ShFocusField* line() const { return qobject_cast<ShFocusField*>(field_); }
  ShFocusText* lines() const { return qobject_cast<ShFocusText*>(field_); }
  QString text() const;
  void setText(const QString& text);
  double fontSize;
  bool multiline;
  bool isFocused = false;
  ShFocusRing* focusRing() const { return ring_; }
  void layoutChildren() override;
  // Puts the halo beside the input and shows it only while the field is being edited.
  void ring();

 protected:
  void paint(QPainter& p) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* field_;
  QPointer<ShFocusRing> ring_;
};
