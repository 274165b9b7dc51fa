#pragma once
// The frames one monitor has painted that the window has not shown yet. A monitor asks before
// each draw: with two in flight it refuses for half a second (a slow display never piles up
// work), after that it starts counting afresh, because a shown notice was lost.
#include <cstdint>

class MonitorFlight {
 public:
  // Whether a draw asked for at `now` (seconds) may go ahead; counts refusals and recoveries.
  bool ask(double now);
  // A frame was painted (it is now in flight).
  void painted() { ++inFlight_; }
  // A painted frame reached the screen; never below zero, even after a reset.
  void shown() { inFlight_ = inFlight_ > 0 ? inFlight_ - 1 : 0; }
  int inFlight() const { return inFlight_; }
  int64_t skipped() const { return skipped_; }
  int64_t recovered() const { return recovered_; }

 private:
  int inFlight_ = 0;
  double lastAsk_ = 0;
  bool asked_ = false;
  int64_t skipped_ = 0;
  int64_t recovered_ = 0;
};
