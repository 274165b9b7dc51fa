#pragma once
// A thin progress bar: a faint track and an accent part for a fraction, drawn clamped to 0…1.
#include "Kit/KitView.h"

class CapBar : public KitView {
  Q_OBJECT
 public:
  explicit CapBar(double value, QWidget* parent = nullptr);
  double value;
  void setValue(double v) {
    value = v;
    update();
  }
  // The accent part's width for the current bounds.
  double filledWidth() const;
  std::optional<double> fitHeight(double) override { return 6.0; }

 protected:
  void paint(QPainter& p) override;
};
