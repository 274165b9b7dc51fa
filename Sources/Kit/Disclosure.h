#pragma once
// A clickable row with a turning marker that folds a group of settings in and out. A click asks
// the owner for the other state through `toggle`; the row itself keeps the state it was made
// with (the owner rebuilds the page).
#include "Kit/KitControl.h"

class Disclosure : public KitControl {
  Q_OBJECT
 public:
  enum class Style { help, adv };
  Disclosure(const QString& title, bool open, Style style, std::function<void(bool)> toggle, QWidget* parent = nullptr);
  const QString title;
  const bool open;
  const Style style;
  std::function<void(bool)> toggle;

 protected:
  void paint(QPainter& p) override;
};
