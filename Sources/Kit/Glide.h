#pragma once
// A value that eases to a target over a duration (ease-out cubic), stepped by a 60 Hz timer on
// the shared clock, so tests move it in virtual time. The owner reads `t` while painting; the
// view it is given is asked to repaint on each step while it still exists.
#include <QPointer>
#include <QWidget>

#include "Platform/Dispatch/Dispatch.h"

class Glide {
 public:
  explicit Glide(double value = 0) : t(value), to_(value) {}
  // Animates to `target`. The same target again leaves a running glide alone; a duration that is
  // not above zero or not finite sets the value at once.
  void go(double target, QWidget* view, double seconds = 0.18);
  bool running() const { return timer_.active(); }
  double target() const { return to_; }

  double t;

 private:
  void step();
  double from_ = 0;
  double to_;
  double start_ = 0;
  double dur_ = 0.18;
  QPointer<QWidget> view_;
  Timer timer_;
};
