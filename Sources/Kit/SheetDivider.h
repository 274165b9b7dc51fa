#pragma once
// The grip between a tool sheet's two cards: a left-right resize cursor, a bar that shows while
// hovered or dragged, and the horizontal distance of each drag step.
#include <functional>

#include "Kit/KitView.h"

class SheetDivider : public KitView {
  Q_OBJECT
 public:
  explicit SheetDivider(QWidget* parent = nullptr);
  std::function<void(double dx)> onDrag;
  std::function<void()> onEnd;
  bool hover = false;
  bool dragging = false;
  double lastX = 0;
  bool ownsClicks() const override { return true; }
  // The drag steps, in window x (for the mouse handlers and tests).
  void press(double windowX);
  void drag(double windowX);
  void release();

 protected:
  void paint(QPainter& p) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
