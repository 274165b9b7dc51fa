#pragma once
// A check box with a wrapping line of text beside it: a click anywhere on the line flips it and
// reports the new state.
#include <functional>

#include "Kit/KitView.h"

class WrapText;

class CheckLine : public KitView {
  Q_OBJECT
 public:
  CheckLine(bool on, const QString& text, std::function<void(bool)> change, QWidget* parent = nullptr);

  bool on = false;
  std::function<void(bool)> change;
  WrapText* text = nullptr;

  std::optional<double> fitHeight(double width) override;
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(change); }
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
};
