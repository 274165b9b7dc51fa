#include "App/CPUMeter.h"

#include <sys/resource.h>

#include <algorithm>

#include "Platform/Dispatch/Clock.h"

CPUMeter::CPUMeter() : lastCPU(cpuSeconds()), lastWall(Clock::shared().now()) {}

double CPUMeter::cpuSeconds() {
  rusage u{};
  if (::getrusage(RUSAGE_SELF, &u) != 0) return 0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double CPUMeter::percent() {
  double cpu = cpuSeconds(), wall = Clock::shared().now();
  double load = (cpu - lastCPU) / std::max(wall - lastWall, 0.001) * 100.0;
  lastCPU = cpu;
  lastWall = wall;
  return load;
}
