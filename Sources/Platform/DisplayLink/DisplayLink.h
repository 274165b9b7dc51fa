#pragma once
// The frame pulse of the studio: a main-thread timer at one fixed rate that calls its owner once
// per frame. It runs on the shared clock, so tests drive it in virtual time, and every firing
// aims at the next frame deadline, so the underlying timer's whole-millisecond rounding never
// drifts the rate (16 and 17 ms intervals alternate to make 60 per second).
#include <functional>

#include "Platform/Dispatch/Dispatch.h"

class DisplayLink {
 public:
  // Called on the main thread with the clock time at which the frame is due on screen.
  using Frame = std::function<void(double targetTime)>;

  explicit DisplayLink(Frame frame);
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  void start();
  void stop();
  bool running() const { return running_; }

  // The link's one rate: minimum, maximum and preferred are the same. A rate that is not
  // finite or outside 1 to 1000 per second is ignored.
  void setRate(double fps);
  double rate() const { return rate_; }

 private:
  void arm();
  void fire();
  Frame frame_;
  Timer timer_;
  double rate_ = 60.0;
  double due_ = 0.0;  // clock time of the next firing
  bool running_ = false;
};
