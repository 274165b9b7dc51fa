#pragma once
// One button of the left rail: a line icon with a title under it, an "on" look while its panel
// is open, and a number badge or a status dot at the icon's top right.
#include <optional>

#include "Kit/KitControl.h"

class RailButton : public KitControl {
  Q_OBJECT
 public:
  enum class Dot { ok, live };
  RailButton(const QString& title, const QString& sym, QWidget* parent = nullptr);

  QString title;
  QString sym;
  bool on = false;
  std::optional<int> badge;
  bool badgeHot = false;
  std::optional<Dot> dot;
  double pulseA = 1;

  // Size classes from the height (a title-less button is none of them).
  bool tiny() const;
  bool small() const;
  bool shortOne() const;
  // The icon box (24 × 22) in the button's points.
  QRectF iconBox() const;

 protected:
  void paint(QPainter& p) override;
};
