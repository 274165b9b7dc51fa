#include "App/FrameTick.h"

#include <cstdio>

#include "App/RunLog.h"
#include "Platform/DisplayLink/WakeWatch.h"

namespace {
constexpr double kMinGap = 0.008;      // at most one engine tick per 8 ms
constexpr double kQuietAfter = 1.2;    // a link silent this long while the window shows is stuck
constexpr double kTestTickGap = 0.06;  // the test ticker steps in after this much silence

double now() { return Clock::shared().now(); }
}  // namespace

FrameTick::FrameTick(Host host, RunLog& journal) : host_(std::move(host)), journal_(journal), lastLinkAt_(now()) {}

void FrameTick::start() {
  if (link_) link_->stop();
  link_ = std::make_unique<DisplayLink>([this](double target) { frame(target); });
  link_->start();
  lastLinkAt_ = now();
  cap();
}

void FrameTick::frame(double targetTime) {
  lastLinkAt_ = now();
  if (!host_.hasEngine || !host_.hasEngine()) return;
  if (now() - host_.lastTick() >= kMinGap) {
    double t0 = now();
    host_.tick(targetTime);
    stats_.record(t0, (now() - t0) * 1000.0);
  }
  // Checked on every callback, also when this one did not tick, so the cap follows the
  // engine however its frames were made.
  if (host_.frameCount() % 30 == 0) cap();
}

void FrameTick::cap() {
  if (!link_ || !host_.hasWindow || !host_.hasWindow() || !host_.state) return;
  double rate = frameRateCap(host_.state());
  if (rate != link_->rate()) link_->setRate(rate);
}

void FrameTick::watch() {
  watchdog_.repeat(1.0, [this] { check(); });
  std::weak_ptr<bool> alive = alive_;
  WakeWatch::onWake([this, alive] {
    if (alive.lock()) woke();
  });
}

void FrameTick::check() {
  if (!link_ || !host_.hasWindow || !host_.hasWindow() || !host_.state || !host_.state().windowShowing) return;
  double quiet = now() - lastLinkAt_;
  if (quiet <= kQuietAfter) return;
  char line[80];
  std::snprintf(line, sizeof line, "display link quiet %.1f s: started again", quiet);
  journal_.note(line);
  start();
  if (host_.hasEngine && host_.hasEngine()) host_.tick(now());
}

void FrameTick::woke() {
  wake_.once(0.5, [this] { start(); });
}

void FrameTick::startTestTicker() {
  testTicker_.repeat(1.0 / 30.0, [this] {
    if (host_.hasEngine && host_.hasEngine() && now() - host_.lastTick() > kTestTickGap) host_.tick(now());
  });
}
