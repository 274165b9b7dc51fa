#pragma once
// Drives the engine from the display link: at most one engine tick per 8 ms whoever ticked last,
// the link capped to one fixed rate (FrameRateCap) and capped again every 30th engine frame, a
// 1 s watchdog that restarts a link gone quiet while the window shows, and restarts after wake
// and screen changes. Main thread only. The engine and the window are reached through a host
// of callbacks, filled by the start-up once they exist.
#include <cstdint>
#include <functional>
#include <memory>

#include "App/FrameRateCap.h"
#include "App/TickStats.h"
#include "Platform/DisplayLink/DisplayLink.h"
#include "Platform/Dispatch/Dispatch.h"

class RunLog;

class FrameTick {
 public:
  struct Host {
    // Whether the process-wide engine exists; the other engine calls are made only then.
    std::function<bool()> hasEngine;
    // Clock time at which the engine's last tick started, whoever made it.
    std::function<double()> lastTick;
    // Renders one engine frame for the given host time.
    std::function<void(double hostTime)> tick;
    std::function<uint64_t()> frameCount;
    // Whether there is a main window (no window: no cap, no watchdog restarts).
    std::function<bool()> hasWindow;
    // What the cap depends on: outputs, window, preview rate, screen.
    std::function<FrameRateState()> state;
  };

  FrameTick(Host host, RunLog& journal);
  FrameTick(const FrameTick&) = delete;
  FrameTick& operator=(const FrameTick&) = delete;

  // (Re)creates the link and caps it.
  void start();
  // The link's callback.
  void frame(double targetTime);
  // Computes the rate and sets it on the link when it differs.
  void cap();
  // The 1 s watchdog and the wake handler.
  void watch();
  // The window moved to another screen: a new link at once, capped for that screen.
  void screenChanged() { start(); }
  // The computer woke: a new link 0.5 s later.
  void woke();
  // Test runs: a 1/30 s timer that ticks the engine when more than 0.06 s passed since its
  // last tick, so scripted runs render without a visible window.
  void startTestTicker();

  DisplayLink* link() const { return link_.get(); }
  double lastLinkAt() const { return lastLinkAt_; }
  TickStats& stats() { return stats_; }

 private:
  void check();
  Host host_;
  RunLog& journal_;
  std::unique_ptr<DisplayLink> link_;
  double lastLinkAt_;
  TickStats stats_;
  Timer watchdog_;
  Timer wake_;
  Timer testTicker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
