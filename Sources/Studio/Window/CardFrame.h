#pragma once
// The decorative frame drawn 1 point outside a card of the studio window (scenes, mixer,
// graphics): no fill, radius 17, the panel line and the card shadow. Clicks pass through it.
#include "Kit/FlatView.h"

class CardFrame : public FlatView {
  Q_OBJECT
 public:
  explicit CardFrame(QWidget* parent = nullptr);
  // The frame around a card's frame, in the same coordinates.
  static QRectF around(const QRectF& card) { return card.adjusted(-1, -1, 1, 1); }
};
