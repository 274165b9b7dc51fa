#pragma once
// Shows a control dimmed (half strength) and keeps every click away from it: the holder takes
// all mouse events over its frame and does nothing with them.
#include "Kit/KitView.h"

class DimmedHolder : public KitView {
  Q_OBJECT
 public:
  // Takes the control as its child, filling the holder.
  explicit DimmedHolder(QWidget* control, QWidget* parent = nullptr);
  QWidget* control() const { return control_; }
  void layoutChildren() override;
  QSize sizeHint() const override;
  bool ownsClicks() const override { return true; }
  bool acts() const override { return false; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QWidget* control_;
};
