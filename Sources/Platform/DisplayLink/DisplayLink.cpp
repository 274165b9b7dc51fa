#include "Platform/DisplayLink/DisplayLink.h"

#include <algorithm>
#include <cmath>

DisplayLink::DisplayLink(Frame frame) : frame_(std::move(frame)) {}

void DisplayLink::start() {
  if (running_) return;
  running_ = true;
  due_ = Clock::shared().now() + 1.0 / rate_;
  arm();
}

void DisplayLink::stop() {
  running_ = false;
  timer_.stop();
}

void DisplayLink::setRate(double fps) {
  if (!std::isfinite(fps) || fps < 1.0 || fps > 1000.0 || fps == rate_) return;
  rate_ = fps;
  if (!running_) return;
  // Aim the next frame at the new period from now rather than at the old deadline.
  due_ = Clock::shared().now() + 1.0 / rate_;
  arm();
}

void DisplayLink::arm() {
  timer_.once(std::max(0.0, due_ - Clock::shared().now()), [this] { fire(); });
}

void DisplayLink::fire() {
  double period = 1.0 / rate_;
  double now = Clock::shared().now();
  // After a stall (a long frame, a suspended process) start afresh instead of firing a burst
  // of frames to catch up.
  due_ = now - due_ > period ? now + period : due_ + period;
  arm();
  // Last: the owner may stop or replace this link from its frame.
  frame_(due_);
}
