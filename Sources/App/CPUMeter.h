#pragma once
// Processor time of the whole process against the clock: 100 means one core fully busy, and the
// load can pass 100 on several cores.
class CPUMeter {
 public:
  CPUMeter();
  // User plus system time of every thread of the process so far, in seconds.
  static double cpuSeconds();
  // The load since the last reading (or since the meter was made), then starts a new reading.
  double percent();

  double lastCPU = 0;
  double lastWall = 0;
};
