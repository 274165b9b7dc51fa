#pragma once
// The warning box over a monitor's picture: the sources the last frame had to wait for, with why.
#include <QString>

#include "Kit/KitView.h"

class AirWarn : public KitView {
  Q_OBJECT
 public:
  explicit AirWarn(QWidget* parent = nullptr);
  QString body;
  bool pvw = false;  // on the preview monitor (a calmer colour)
  // The box's size for the widest allowed width, in points.
  QSizeF fit(double widest) const;
  // The text as drawn: on the program monitor it adds that viewers do not see the wait.
  QString shown() const;

 protected:
  void paint(QPainter& p) override;
};
