#pragma once
// The dashed button that chooses the stinger video, shown in the column while the transition is
// "stinger".
#include <QString>

#include "Kit/KitControl.h"

class StingerButton : public KitControl {
  Q_OBJECT
 public:
  explicit StingerButton(QWidget* parent = nullptr);
  QString title;

 protected:
  void paint(QPainter& p) override;
};
