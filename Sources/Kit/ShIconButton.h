#pragma once
// The square icon-only button of tool sheets and sheet hosts (close, pop out…): a soft square
// behind the icon while hovered; acts on release inside while enabled.
#include "Kit/KitControl.h"

class ShIconButton : public KitControl {
  Q_OBJECT
 public:
  ShIconButton(const QString& icon, double size, std::function<void()> action = {}, QWidget* parent = nullptr);
  QString icon;
  // The side of the icon's square.
  double iconSize;
  QColor inkNow() const;

  // Whether `root` or a view under it shows its own close button near the top-right corner of
  // `container` (so a host can hide its own).
  static bool hasOwnClose(QWidget* root, QWidget* container);

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }
};
