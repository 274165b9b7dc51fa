#pragma once
// Figures of the display-link ticks between two CPU-log lines. Main thread only.
#include <cstdint>

struct TickStats {
  int64_t n = 0;        // ticks since the last line
  double maxMs = 0;     // longest tick
  int64_t over12 = 0;   // ticks longer than 12 ms
  int64_t over20 = 0;   // ticks longer than 20 ms
  double lastAt = 0;    // clock time the last tick started (never reset)
  double gapMax = 0;    // longest time between the starts of two ticks, in ms

  // One tick that started at `startedAt` and took `ms`.
  void record(double startedAt, double ms);
  // After a CPU-log line: everything but lastAt back to 0.
  void reset();
};
