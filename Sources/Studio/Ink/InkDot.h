#pragma once
// A colour choice of the drawing bar: a disc of the colour, ringed in white while chosen.
#include <QString>
#include <functional>

#include "Kit/KitControl.h"

class InkDot : public KitControl {
 public:
  InkDot(QString color, bool on, std::function<void()> act, QWidget* parent);
  const QString color;
  const bool on;

 protected:
  void paint(QPainter& p) override;
};
