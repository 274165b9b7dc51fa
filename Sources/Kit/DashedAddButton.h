#pragma once
// The dashed "add" button of the settings pages ("+ Add destination"): a dashed rounded outline
// with a centred title that lights in the accent colour under the mouse. Disabled, it draws at
// half strength and ignores clicks.
#include "Kit/KitControl.h"

class DashedAddButton : public KitControl {
  Q_OBJECT
 public:
  DashedAddButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
  QString title;
  QSize sizeHint() const override { return {0, 42}; }
  std::optional<double> fitHeight(double) override { return 42; }

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }
};
