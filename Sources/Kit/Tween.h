#pragma once
// A value animated from 0 to 1 over a duration on the shared clock (60 steps a second), so
// tests move it in virtual time. Hosts, cards and toasts fade and slide with it through the kit
// paint opacity and their frames.
#include <functional>

#include "Platform/Dispatch/Dispatch.h"

class Tween {
 public:
  using Curve = std::function<double(double)>;
  // A cubic timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1).
  static Curve bezier(double x1, double y1, double x2, double y2);
  static Curve easeIn();
  static Curve easeOut();

  // Calls `step` with the eased progress on every tick, then `done`. A new run replaces the
  // running one (its `done` is dropped); a duration that is not above zero finishes at once.
  void run(double seconds, Curve curve, std::function<void(double)> step, std::function<void()> done = {});
  void stop() { timer_.stop(); }
  bool running() const { return timer_.active(); }

 private:
  Timer timer_;
};
