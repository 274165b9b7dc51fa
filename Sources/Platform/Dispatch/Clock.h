#pragma once
// Time as the program sees it: a monotonic clock plus main-thread timers. Tests swap in a
// ManualClock so debounces, retries and back-offs run in virtual time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds from an arbitrary origin.
  virtual double now() const = 0;
  // Wall-clock seconds since 1970 (UTC).
  virtual double wall() const;
  // Runs `fn` on the main thread after `delay` seconds; returns an id for `cancel`.
  virtual uint64_t schedule(double delay, std::function<void()> fn) = 0;
  virtual void cancel(uint64_t id) = 0;

  // The clock in use; the system clock unless a test installed another.
  static Clock& shared();
  // Installs a clock (nullptr brings back the system clock). Called before other threads
  // start; the pointer is atomic so the threads that read it later see it whole.
  static void use(Clock* clock);
};

// The real clock: steady_clock, and QTimer for schedules (needs a QCoreApplication).
class SystemClock : public Clock {
 public:
  double now() const override;
  uint64_t schedule(double delay, std::function<void()> fn) override;
  void cancel(uint64_t id) override;
};

// Virtual time for tests: nothing moves until `advance`.
class ManualClock : public Clock {
 public:
  double now() const override { return t_.load(std::memory_order_acquire); }
  double wall() const override { return wallBase_ + now(); }
  uint64_t schedule(double delay, std::function<void()> fn) override;
  void cancel(uint64_t id) override;
  // Moves time forward, running every due callback in time order (also ones scheduled while
  // advancing, when they fall inside the step).
  void advance(double seconds);
  size_t pending() const { return due_.size(); }
  void setWall(double secondsSince1970) { wallBase_ = secondsSince1970 - now(); }

 private:
  struct Entry {
    double at;
    std::function<void()> fn;
  };
  std::atomic<double> t_{1000.0};  // read by other threads (audio, output) in tests
  double wallBase_ = 1.7e9;
  uint64_t next_ = 1;
  std::map<uint64_t, Entry> due_;
};
