#pragma once
// The output's frame grid on the host clock: frames are due at whole multiples of the frame
// period. Media that starts playing starts on a grid line, so each output frame meets exactly
// one picture of a clip at the same rate instead of falling between two of them (which shows
// the picture up to a frame late, and skips or repeats one when tick times wobble).
#include <atomic>
#include <cmath>

namespace FrameGrid {
inline std::atomic<double>& period() {
  static std::atomic<double> value{1.0 / 30};
  return value;
}
// The first grid line at or after `host` (within a microsecond).
inline double next(double host) {
  double p = period().load(std::memory_order_relaxed);
  return std::ceil(host / p - 1e-6) * p;
}
// The last grid line at or before `host`.
inline double last(double host) {
  double p = period().load(std::memory_order_relaxed);
  return std::floor(host / p + 1e-6) * p;
}

// The due time of the next output frame and how early it may be made (the output sets both;
// due 0 while no output runs). Main thread.
inline double& due() {
  static double value = 0;
  return value;
}
inline double& slack() {
  static double value = 0.004;
  return value;
}
// The time a tick at `host` shows: the due time of the output frame this tick makes, so the
// picture matches the stamp the frame gets however early or late the tick lands; else `host`.
inline double pictureTime(double host) {
  double d = due();
  return d > 0 && d <= host + slack() && host - d < 1.0 ? d : host;
}
}  // namespace FrameGrid
