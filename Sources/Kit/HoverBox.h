#pragma once
// A transparent click area that shows a rounded highlight while the pointer is over it, with the
// text cursor; a click that began on it calls `onClick` when the button comes up.
#include <functional>

#include "Kit/KitView.h"

class HoverBox : public KitView {
  Q_OBJECT
 public:
  explicit HoverBox(double radius = 6, QWidget* parent = nullptr);
  std::function<void()> onClick;
  bool hover = false;
  double radius = 6;
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(onClick); }

 protected:
  void paint(QPainter& p) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
