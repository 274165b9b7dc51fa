#pragma once
// The rotating activity ring: a faint full circle and an accent quarter arc that turns once every
// 0.8 s while the spinner is shown. From 32 points wide the line is thicker with round caps.
#include <memory>

#include "Kit/KitView.h"

class Timer;

class Spinner : public KitView {
  Q_OBJECT
 public:
  explicit Spinner(QWidget* parent = nullptr);
  ~Spinner() override;
  // Line width and caps for a width.
  static double lineWidth(double width) { return width >= 32 ? 3 : 2; }
  static bool roundCaps(double width) { return width >= 32; }

 protected:
  void paint(QPainter& p) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<Timer> timer_;
};
