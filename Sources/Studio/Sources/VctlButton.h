#pragma once
// A small inline control of a source row (play, restart, loop, slide steps, edit): a line icon
// or a short title on a rounded chip. Presses never reach the row, so no drag starts from one.
#include <QString>

#include "Kit/KitControl.h"

class VctlButton : public KitControl {
  Q_OBJECT
 public:
  VctlButton(const QString& icon, const QString& title, const QString& tip, QWidget* parent = nullptr);
  QString icon;
  QString title;
  bool on = false;
  // 23 for an icon, else the title's width plus 12 (at least 22).
  double width() const;
  void setIcon(const QString& name);

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }
};
