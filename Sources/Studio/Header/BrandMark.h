#pragma once
// The product mark at the header's left end: a play triangle in the accent colour with a soft
// blue glow.
#include "Kit/KitView.h"

class BrandMark : public KitView {
  Q_OBJECT
 public:
  using KitView::KitView;

 protected:
  void paint(QPainter& p) override;
};
