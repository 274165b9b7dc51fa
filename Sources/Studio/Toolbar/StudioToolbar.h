#pragma once
// The studio toolbar under the header: the tool tiles on the left, the output and go-live
// controls and the recording time on the right.
#include "Kit/FlatView.h"

class StudioToolbar : public FlatView {
  Q_OBJECT
 public:
  explicit StudioToolbar(QWidget* parent = nullptr);
  void layoutChildren() override;
};
