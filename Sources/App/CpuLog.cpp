#include "App/CpuLog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Platform/Log/Log.h"

namespace {
constexpr double kEvery = 5.0;
}

std::string cpuLogLine(const CpuLogFigures& f) {
  std::vector<std::string> parts;
  for (const auto& [role, count] : f.roles) parts.push_back(role + ":" + std::to_string(count));
  std::sort(parts.begin(), parts.end());
  std::string roles;
  for (const auto& part : parts) roles += (roles.empty() ? "" : " ") + part;
  std::string presented;
  for (const auto& [who, rate] : f.presentedPerSecond) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%s:%.0f/s", presented.empty() ? " presented=" : " ", who.c_str(), rate);
    presented += part;
  }
  char head[256], tail[320];
  std::snprintf(head, sizeof head, "cpu=%.1f%% ticks=%.0f/s shown=%.0f/s tick max=%.1fms >12ms:%lld >20ms:%lld gap max=%.0fms", f.cpu,
                f.ticksPerSecond, f.shownPerSecond, f.ticks.maxMs, static_cast<long long>(f.ticks.over12), static_cast<long long>(f.ticks.over20),
                f.ticks.gapMax);
  std::snprintf(tail, sizeof tail,
                " renders=%.0f/s passes=%.0f/s (full-frame %.0f/s) stages max: sources %.1f scenes %.1f (reflow %.1f) graphics %.1f rest %.1f "
                "onFrame %.1f sprites=%lld/5s %.0fms ",
                f.rendersPerSecond, f.passesPerSecond, f.fullPassesPerSecond, f.stages[0], f.stages[1], f.stages[5], f.stages[2], f.stages[3],
                f.stages[4], static_cast<long long>(f.sprites), f.spriteMs);
  return head + presented + tail + roles;
}

CpuLog::CpuLog(Host host, TickStats& ticks, CPUMeter& meter) : host_(std::move(host)), ticks_(ticks), meter_(meter) {}

void CpuLog::start() {
  frames_ = host_.frameCount ? host_.frameCount() : 0;
  shown_ = host_.shown ? host_.shown() : 0;
  if (host_.presented) presented_ = host_.presented();
  if (host_.draws) draws_ = host_.draws();
  timer_.repeat(kEvery, [this] { fire(); });
}

void CpuLog::fire() {
  CpuLogFigures f;
  if (host_.takeSprites) host_.takeSprites(f.sprites, f.spriteMs, f.roles);
  f.ticks = ticks_;
  ticks_.reset();
  if (host_.takeStages) f.stages = host_.takeStages();
  f.cpu = meter_.percent();
  uint64_t frames = host_.frameCount ? host_.frameCount() : 0;
  uint64_t shown = host_.shown ? host_.shown() : 0;
  // The fixed 5 s divisor, as the line says "/s" over its own period.
  f.ticksPerSecond = static_cast<double>(frames - frames_) / kEvery;
  f.shownPerSecond = static_cast<double>(shown - shown_) / kEvery;
  frames_ = frames;
  shown_ = shown;
  if (host_.presented) {
    auto presented = host_.presented();
    for (const auto& [who, count] : presented) {
      auto before = presented_.find(who);
      f.presentedPerSecond[who] = static_cast<double>(count - (before == presented_.end() ? 0 : before->second)) / kEvery;
    }
    presented_ = std::move(presented);
  }
  if (host_.draws) {
    auto draws = host_.draws();
    f.rendersPerSecond = static_cast<double>(draws[0] - draws_[0]) / kEvery;
    f.passesPerSecond = static_cast<double>(draws[1] - draws_[1]) / kEvery;
    f.fullPassesPerSecond = static_cast<double>(draws[2] - draws_[2]) / kEvery;
    draws_ = draws;
  }
  Log::line(cpuLogLine(f));
}
