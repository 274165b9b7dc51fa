#pragma once
// A small section heading of a tool sheet's settings column, 19 points tall in a stack.
#include "Kit/KitView.h"

class ShH4 : public KitView {
  Q_OBJECT
 public:
  explicit ShH4(const QString& text, QWidget* parent = nullptr);
  QString text;
  std::optional<double> fitHeight(double) override { return 19.0; }

 protected:
  void paint(QPainter& p) override;
};
