#pragma once
// A switch row of a source sheet: the switch, a bold title and a hint under it on a rounded
// card. A release inside flips it (the knob glides) and reports the new state.
#include <functional>

#include "Kit/Glide.h"
#include "Kit/KitControl.h"

class SheetToggle : public KitControl {
  Q_OBJECT
 public:
  SheetToggle(const QString& title, const QString& hint, bool on, std::function<void(bool)> change, QWidget* parent = nullptr);
  QString title, hint;
  bool on;
  std::function<void(bool)> change;
  // 39 plus the hint's height laid out in W − 64 (at most 400).
  std::optional<double> fitHeight(double width) override;
  bool acts() const override { return bool(change); }

 protected:
  void clicked() override;
  bool greysItself() const override { return true; }
  void paint(QPainter& p) override;

 private:
  Glide knob_;
};

// The empty state of a sheet: an icon in a rounded well, a title, a wrapped text and a button.
class SheetEmpty : public KitView {
  Q_OBJECT
 public:
  SheetEmpty(const QString& icon, const QString& title, const QString& text, QWidget* button, QWidget* parent = nullptr);
  std::optional<double> fitHeight(double) override { return 300.0; }
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;

 private:
  QString icon_, title_, text_;
  QWidget* button_;
};
