#pragma once
// Lies over the program picture while drawing is on and turns the mouse into strokes: press,
// drag and release become begin, move and end in shares of the picture.
#include "Kit/KitView.h"

class InkCapture : public KitView {
  Q_OBJECT
 public:
  explicit InkCapture(QWidget* parent = nullptr);
  bool ownsClicks() const override { return true; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointF share(QMouseEvent* event) const;
  bool down_ = false;
};
