#include "Kit/Tween.h"

#include <cmath>

Tween::Curve Tween::bezier(double x1, double y1, double x2, double y2) {
  return [=](double x) {
    if (x <= 0) return 0.0;
    if (x >= 1) return 1.0;
    auto at = [](double a, double b, double t) { return 3 * a * (1 - t) * (1 - t) * t + 3 * b * (1 - t) * t * t + t * t * t; };
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {  // x(t) rises monotonically for control points inside [0, 1]
      t = (lo + hi) / 2;
      (at(x1, x2, t) < x ? lo : hi) = t;
    }
    return at(y1, y2, t);
  };
}

Tween::Curve Tween::easeIn() { return bezier(0.42, 0, 1, 1); }
Tween::Curve Tween::easeOut() { return bezier(0, 0, 0.58, 1); }

void Tween::run(double seconds, Curve curve, std::function<void(double)> step, std::function<void()> done) {
  timer_.stop();
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    step(1);
    if (done) done();
    return;
  }
  double start = Clock::shared().now();
  step(curve(0));
  timer_.repeat(1.0 / 60, [this, start, seconds, curve, step, done] {
    double p = std::min(1.0, (Clock::shared().now() - start) / seconds);
    step(curve(p));
    if (p < 1) return;
    timer_.stop();  // the closure stays alive until this call returns
    if (done) done();
  });
}
