#include "Studio/Monitor/MonitorPace.h"

#include <cmath>

namespace {
uint64_t freshAsked = 0;  // main thread

double interval(double fps) { return fps > 0 && std::isfinite(fps) ? 1.0 / fps : 0.0; }
}  // namespace

bool MonitorPace::always = false;

void MonitorPace::askFresh() { ++freshAsked; }

bool MonitorPace::due(uint64_t key, double now) const {
  if (always || !known_ || asked_ != freshAsked) return true;
  if (key == key_) return false;
  // A quarter of a frame early is on time: display-link ticks jitter around the output's frames.
  return now >= next_ - interval(fps) / 4;
}

void MonitorPace::presented(uint64_t key, double now) {
  double step = interval(fps);
  // On the output's frame grid while pictures keep coming; from now after a pause.
  next_ = now - next_ > step ? now + step : next_ + step;
  key_ = key;
  known_ = true;
  asked_ = freshAsked;
}
