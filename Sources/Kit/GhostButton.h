#pragma once
// A borderless text button that lights up under the pointer ("Check again").
#include "Kit/KitControl.h"

class GhostButton : public KitControl {
  Q_OBJECT
 public:
  GhostButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
  QString title;
  QSize sizeHint() const override;

 protected:
  void paint(QPainter& p) override;
};
