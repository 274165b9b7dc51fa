#pragma once
// The --cpu-log line, every 5 s: process CPU load, engine ticks and monitor frames on screen per
// second, the display-link tick figures, the pictures put up per second by each monitor and by
// the thumbnails, scene renders and render passes per second (all passes, and those over a whole
// output frame), the engine's stage maxima and the graphics sprite work. Each line reads and
// resets its figures, so every line covers the last 5 s.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "App/CPUMeter.h"
#include "App/TickStats.h"
#include "Platform/Dispatch/Dispatch.h"

struct CpuLogFigures {
  double cpu = 0;
  double ticksPerSecond = 0;
  double shownPerSecond = 0;
  // Pictures put up per second, by who put them up ("pgm", "pvw", "thumbs").
  std::map<std::string, double> presentedPerSecond;
  double rendersPerSecond = 0;
  double passesPerSecond = 0;
  double fullPassesPerSecond = 0;
  TickStats ticks;
  // sources, scenes, reflow, graphics, rest, onFrame (ms)
  std::array<double, 6> stages{};
  int64_t sprites = 0;
  double spriteMs = 0;
  std::map<std::string, int64_t> roles;
};

std::string cpuLogLine(const CpuLogFigures& f);

class CpuLog {
 public:
  struct Host {
    std::function<uint64_t()> frameCount;  // engine frames rendered
    std::function<uint64_t()> shown;       // frames all monitor views had on screen, new or kept
    // Pictures put up since the start, by who put them up (left empty: not on the line).
    std::function<std::map<std::string, uint64_t>()> presented;
    // Counts since the start: scene renders drawn, render passes, passes over a whole frame.
    std::function<std::array<uint64_t, 3>()> draws;
    // Reads and resets the engine's stage maxima (left empty: zeros).
    std::function<std::array<double, 6>()> takeStages;
    // Reads and resets the sprite figures: count, ms, roles (left empty: none).
    std::function<void(int64_t&, double&, std::map<std::string, int64_t>&)> takeSprites;
  };
  CpuLog(Host host, TickStats& ticks, CPUMeter& meter);
  // Counters start from the engine's and the monitors' counts now.
  void start();

 private:
  void fire();
  Host host_;
  TickStats& ticks_;
  CPUMeter& meter_;
  uint64_t frames_ = 0;
  uint64_t shown_ = 0;
  std::map<std::string, uint64_t> presented_;
  std::array<uint64_t, 3> draws_{};
  Timer timer_;
};
