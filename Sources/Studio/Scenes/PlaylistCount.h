#pragma once
// The chip of a playlist tile: a list mark and the number of scenes in it.
#include "Kit/KitView.h"

class PlaylistCount : public KitView {
  Q_OBJECT
 public:
  explicit PlaylistCount(int n, QWidget* parent = nullptr);
  int n = 0;
  // Its width: the count's text width, rounded up, plus 21 and 6.
  double fitWidth() const;

 protected:
  void paint(QPainter& p) override;
};
