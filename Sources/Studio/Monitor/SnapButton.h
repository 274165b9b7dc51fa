#pragma once
// The small square icon button of a monitor's top strip: the program's snapshot ("camera") and
// the preview's sound ("speaker.wave.2"). Accent-filled under the mouse, accent-coloured when
// `on`, faint and struck through when `strike`; the action runs on a release inside.
#include <functional>
#include <string>

#include "Kit/KitControl.h"

class SnapButton : public KitControl {
  Q_OBJECT
 public:
  explicit SnapButton(std::string icon, QWidget* parent = nullptr);
  std::string icon;
  bool on = false;
  bool strike = false;
  // Runs on a right press instead of the default handling.
  std::function<void()> onRight;
  // The icon's colour for the current state (white under the mouse; `on` wins over `strike`).
  QColor contentColor() const;

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
};
