#pragma once
// How late live pictures are and how many frames each input delivers. Producers add samples
// and counts from any thread; every 10 s the main thread writes one line of frame rates and
// one line of latencies to the run journal. Rates are over the time the window really lasted,
// from its first count: cameras count from the moment they open while a busy main thread (a
// slow start-up) arms or fires the timer late, and a fixed 10 s would inflate them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "Platform/Dispatch/Dispatch.h"

class Latency {
 public:
  static Latency& shared();

  // Any thread: one sample in seconds; kept only when 0 < seconds < 5.
  void add(const std::string& key, double seconds);
  // Any thread: one frame of the named input.
  void count(const std::string& input);
  // Presentation time of the newest frame any live source turned into a texture.
  std::atomic<double> lastCamPTS{0};

  // The engine's rendered-frame count (set by the engine; 0 without one).
  std::function<int64_t()> engineFrames;

  // Main thread, every 10 s: writes the window's lines (public so tests can run a window).
  void report();
  // The two lines a window of `seconds` gives, without writing them (empty when there is nothing).
  struct Lines {
    std::string rates, latency;
  };
  Lines take(double seconds);

 private:
  struct Sum {
    int64_t n = 0;
    double sum = 0, max = 0;
  };
  void armSoon();
  void start();
  std::mutex m_;
  std::map<std::string, Sum> sums_;
  std::map<std::string, int64_t> perInput_;
  std::atomic<bool> armed_{false};
  Timer timer_;
  int64_t lastFrames_ = 0;
  std::atomic<double> windowStart_{0};  // monotonic seconds of the window's first count, 0: none yet
};
