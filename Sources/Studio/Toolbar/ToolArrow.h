#pragma once
// A round arrow at one end of the tool strip when tools lie beyond it; a press scrolls at once.
#include <functional>

#include "Kit/KitControl.h"

class ToolArrow : public KitControl {
  Q_OBJECT
 public:
  explicit ToolArrow(bool isLeft, QWidget* parent = nullptr);
  bool isLeft;
  std::function<void()> onPress;
  bool acts() const override { return bool(onPress) || KitControl::acts(); }

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
};
