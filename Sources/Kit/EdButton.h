#pragma once
// The editors' button in nine looks (quick actions, segments, placeholders, a round plus).
#include "Kit/KitControl.h"

class EdButton : public KitControl {
  Q_OBJECT
 public:
  enum class Look { quick, segOn, segOff, sm, smPrimary, place, seg2, plus, danger };
  EdButton(const QString& title, const QString& icon, Look look, std::function<void()> action = {}, QWidget* parent = nullptr);

  QString title;
  QString icon;
  Look look;
  // Paints a custom glyph in place of title and icon.
  std::function<void(QPainter&, const QRectF&, const QColor&)> drawGlyph;

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }
};
