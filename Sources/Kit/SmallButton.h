#pragma once
// A compact button of four kinds, sized by its title: used in forms, sheets and dialogs.
#include "Kit/KitControl.h"

class SmallButton : public KitControl {
  Q_OBJECT
 public:
  enum class Kind { plain, primary, danger, active };
  SmallButton(const QString& title, Kind kind = Kind::plain, const QString& icon = {}, std::function<void()> action = {},
              QWidget* parent = nullptr);

  QString title;
  Kind kind = Kind::plain;
  QString icon;
  int buttonHeight = 32;
  double radius = 8;
  double fontSize = 13;
  QSize sizeHint() const override;

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }
};
