#pragma once
// Sliders. SliderView is the kit-drawn slider: whole numbers by default (keys step by 1), or
// continuous for SliderRow. SliderRow is a named slider with a typed value field whose sends to
// the owner are paced by how long the owner takes; NumBox a captioned number field.
#include <functional>
#include <optional>

#include "Kit/KitView.h"

class SXTextField;
class SXLabel;

class SliderView : public KitView {
  Q_OBJECT
 public:
  SliderView(double value, double minV, double maxV, std::function<void(double)> change, QWidget* parent = nullptr);
  double minV, maxV, value;
  std::function<void(double)> change;
  std::function<void(double)> live;
  // Whole numbers (rounded, halves away from zero) unless continuous.
  bool whole = true;
  bool dragging() const { return dragging_; }
  bool focusVisible() const { return focusVisible_; }
  bool ownsClicks() const override { return true; }
  QSize sizeHint() const override { return {160, 22}; }
  // The value for a pointer x.
  double valueAt(double x) const;
  // The knob's centre x for the current value.
  double knobX() const;

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void setFromPointer(double x);
  bool dragging_ = false;
  bool hover_ = false;
  bool focusVisible_ = false;
};

class SliderRow : public KitView {
  Q_OBJECT
 public:
  SliderRow(const QString& name, double value, double minV, double maxV, double step, std::function<QString(double)> fmt,
            std::function<void(double)> onChange = {}, QWidget* parent = nullptr);
  SliderView* slider() const { return slider_; }
  SXTextField* field() const { return val_; }
  std::function<void(double)> onChange;
  std::function<void()> onCommit;
  std::optional<double> resetValue;
  double step = 0;
  bool isPct() const { return isPct_; }
  double gap() const { return gap_; }
  std::optional<double> fitHeight(double) override { return 30.0; }
  void layoutChildren() override;
  // The value of typed text: off/none/flat is 0; otherwise the leading number (a trailing unit or
  // "%" ignored, U+2212 a minus, exponents kept), divided by 100 for percentages. Nothing when
  // there is no finite number.
  static std::optional<double> typed(const QString& text, bool isPct);
  // Applies typed text as the field's end of editing does.
  void type(const QString& text);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void slid(double v, bool release);
  void pace(double v, bool now);
  void send(double v);
  SXLabel* name_;
  SliderView* slider_;
  SXTextField* val_;
  std::function<QString(double)> fmt_;
  bool isPct_;
  std::optional<double> sent_, pending_;
  double sentAt_ = -1e9;
  double gap_ = 1.0 / 30;
  bool waiting_ = false;
};

class NumBox : public KitView {
  Q_OBJECT
 public:
  NumBox(const QString& caption, double value, const QString& unit, std::function<void(double)> onChange = {}, QWidget* parent = nullptr);
  SXTextField* field() const { return field_; }
  std::function<void(double)> onChange;
  std::optional<double> fitHeight(double) override { return 44.0; }
  void layoutChildren() override;

 private:
  SXLabel* cap_;
  SXTextField* field_;
  SXLabel* unit_;
};
