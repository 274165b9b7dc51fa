#pragma once
// The pencil shown over a hovered tile: opens the scene's layers. Its press never reaches the
// tile, so no drag or preview starts from it.
#include "Kit/KitControl.h"

class EditPencil : public KitControl {
  Q_OBJECT
 public:
  explicit EditPencil(QWidget* parent = nullptr);

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
