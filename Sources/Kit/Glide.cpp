#include "Kit/Glide.h"

#include <cmath>

void Glide::go(double target, QWidget* view, double seconds) {
  if (target == to_) return;
  view_ = view;
  to_ = target;
  timer_.stop();
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    t = target;
    if (view_) view_->update();
    return;
  }
  from_ = t;
  start_ = Clock::shared().now();
  dur_ = seconds;
  timer_.repeat(1.0 / 60, [this] { step(); });
}

void Glide::step() {
  double p = std::min(1.0, (Clock::shared().now() - start_) / dur_);
  double q = 1 - p;
  t = from_ + (to_ - from_) * (1 - q * q * q);
  if (view_) view_->update();
  if (p >= 1) timer_.stop();
}
