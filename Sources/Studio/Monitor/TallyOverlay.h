#pragma once
// Lies over a monitor's picture and lets every mouse event through: draws the tally ring and
// the white snapshot flash. Being an ordinary widget over the GL picture, window grabs show it.
#include <QColor>
#include <QVariantAnimation>

#include "Kit/HoverRow.h"

class TallyOverlay : public PassView {
  Q_OBJECT
 public:
  explicit TallyOverlay(bool program, QWidget* parent = nullptr);
  // The ring's colour and width under the overlay's appearance.
  QColor ringColor() const;
  double ringWidth() const;
  // The flash: opacity 0.45 fading to nothing over 0.26 s.
  void flash();
  double flashOpacity() const { return flash_; }

 protected:
  void paint(QPainter& p) override;

 private:
  bool program_;
  double flash_ = 0;
  QVariantAnimation anim_;
};
