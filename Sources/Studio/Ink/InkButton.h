#pragma once
// The round pencil button over the program picture that turns drawing on and off; accent-filled
// while drawing is on.
#include "Kit/KitControl.h"

class InkButton : public KitControl {
  Q_OBJECT
 public:
  explicit InkButton(QWidget* parent = nullptr);
  bool on = false;

 protected:
  void paint(QPainter& p) override;
};
