#pragma once
// Fields side by side: each takes its natural width (its widest label or selector, at least 80)
// while room is left, so a narrow row gives the first fields their width and the last ones less,
// down to nothing. Hidden fields keep their place.
#include <vector>

#include "Kit/KitView.h"

class FieldRow : public KitView {
  Q_OBJECT
 public:
  FieldRow(const std::vector<QWidget*>& fields, double gap, QWidget* parent = nullptr);
  std::vector<QWidget*> fields;
  double gap;
  // The natural width of one field.
  static double fieldWidth(QWidget* field);
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;
};
