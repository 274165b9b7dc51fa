#pragma once
// The ring around a tile's picture: tally (preview or program colour) or, with a glow, the
// target of a tile drag. Clicks pass through it to the tile.
#include "Kit/KitView.h"
#include "Kit/Theme.h"

class TallyRing : public KitView {
  Q_OBJECT
 public:
  explicit TallyRing(QWidget* parent = nullptr);
  Token color = Theme::pvw();
  bool glow = false;

 protected:
  void paint(QPainter& p) override;
};
