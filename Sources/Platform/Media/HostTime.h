#pragma once
// The host clock media is timed against: monotonic seconds, the same origin as the system
// clock of Platform/Dispatch. Media threads read it, so a test that wants virtual time installs
// a `HostTime::Fake`, whose value is atomic and can be moved from the test thread.
#include <atomic>

namespace HostTime {
double now();

class Fake {
 public:
  explicit Fake(double start = 1000.0);
  ~Fake();
  Fake(const Fake&) = delete;
  Fake& operator=(const Fake&) = delete;
  void set(double t) { t_.store(t); }
  void advance(double dt) { t_.store(t_.load() + dt); }
  double get() const { return t_.load(); }

 private:
  std::atomic<double> t_;
};
}  // namespace HostTime
