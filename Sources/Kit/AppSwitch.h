#pragma once
// Switches and check boxes. AppSwitch and AppCheckBox are checkable Qt buttons (state, toggled
// signal, keyboard) painted by the kit; SwitchView and ToggleSwitch are small kit views with a
// change callback.
#include <QAbstractButton>
#include <functional>

#include "Kit/Glide.h"
#include "Kit/KitView.h"

class AppSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit AppSwitch(const QString& title = {}, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // Sets the state; the knob glides there.
  void setOn(bool on);
  double knob() const { return knob_.t; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void checkStateSet() override;
  void nextCheckState() override;

 private:
  Glide knob_;
};

class AppCheckBox : public QAbstractButton {
  Q_OBJECT
 public:
  explicit AppCheckBox(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {16, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class SwitchView : public KitView {
  Q_OBJECT
 public:
  SwitchView(bool on, std::function<void(bool)> change, QWidget* parent = nullptr);
  bool on() const { return on_; }
  // From code: the knob glides, `change` is not called.
  void setOn(bool on);
  double knob() const { return knob_.t; }
  QSize sizeHint() const override { return {32, 18}; }
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(change); }
  std::function<void(bool)> change;

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void flip();
  bool on_;
  Glide knob_;
};

// The always-enabled switch of toolbars; flips on release.
class ToggleSwitch : public KitView {
  Q_OBJECT
 public:
  explicit ToggleSwitch(bool on, QWidget* parent = nullptr);
  bool on() const { return on_; }
  void setOn(bool on);
  QSize sizeHint() const override { return {32, 22}; }
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(onChange); }
  std::function<void(bool)> onChange;

 protected:
  void paint(QPainter& p) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool on_;
  Glide knob_;
};
