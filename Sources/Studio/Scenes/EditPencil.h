#pragma once
// The pencil shown over a hovered tile: opens the scene's layers.
#include <functional>

#include "Kit/KitView.h"

class EditPencil : public KitView {
  Q_OBJECT
 public:
  explicit EditPencil(QWidget* parent = nullptr);
  std::function<void()> onClick;
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
