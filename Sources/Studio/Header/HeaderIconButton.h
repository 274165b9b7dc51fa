#pragma once
// A round icon button of the header (settings, activity): a disc under the pointer, the icon
// brighter while hovered.
#include <string>

#include "Kit/KitControl.h"

class HeaderIconButton : public KitControl {
  Q_OBJECT
 public:
  HeaderIconButton(const std::string& icon, const QString& tip, QWidget* parent = nullptr);
  std::string icon;

 protected:
  void paint(QPainter& p) override;
};
