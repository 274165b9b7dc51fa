#pragma once
// The base of the kit's self-painted controls: hover and press state, and an action that runs on
// release inside the bounds (a release outside cancels the click), or on Space/Return when the
// control has the keyboard focus. A disabled control ignores all of it.
#include <functional>

#include "Kit/KitView.h"

class KitControl : public KitView {
  Q_OBJECT
 public:
  explicit KitControl(QWidget* parent = nullptr);

  std::function<void()> action;
  bool hover() const { return hover_; }
  bool down() const { return down_; }
  bool ownsClicks() const override { return true; }
  // Runs the action as a click would.
  void click();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Called for a click; runs `action` by default.
  virtual void clicked();

 private:
  bool hover_ = false;
  bool down_ = false;
};
