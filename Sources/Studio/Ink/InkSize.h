#pragma once
// A stroke-size choice of the drawing bar: a dot of 4, 8 or 12 pt, bright while chosen.
#include <functional>

#include "Kit/KitControl.h"

class InkSize : public KitControl {
 public:
  InkSize(int size, bool on, std::function<void()> act, QWidget* parent);
  const int size;
  const bool on;

 protected:
  void paint(QPainter& p) override;
};
