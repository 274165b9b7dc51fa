#include "Studio/Monitor/MonitorFlight.h"

bool MonitorFlight::ask(double now) {
  if (inFlight_ >= 2) {
    if (asked_ && now - lastAsk_ <= 0.5) {
      ++skipped_;
      return false;
    }
    inFlight_ = 0;
    ++recovered_;
  }
  lastAsk_ = now;
  asked_ = true;
  return true;
}
