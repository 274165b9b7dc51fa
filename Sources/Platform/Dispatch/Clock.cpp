#include "Platform/Dispatch/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>

namespace {
SystemClock& systemClock() {
  static SystemClock c;
  return c;
}
// Set before other threads start, read by the audio and output threads.
std::atomic<Clock*> current{nullptr};
}  // namespace

double Clock::wall() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::shared() {
  Clock* c = current.load(std::memory_order_acquire);
  return c ? *c : systemClock();
}
void Clock::use(Clock* clock) { current.store(clock, std::memory_order_release); }

double SystemClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::map<uint64_t, QPointer<QTimer>>& timers() {
  static std::map<uint64_t, QPointer<QTimer>> t;
  return t;
}
uint64_t nextTimer = 1;
}  // namespace

uint64_t SystemClock::schedule(double delay, std::function<void()> fn) {
  uint64_t id = nextTimer++;
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  double ms = std::isfinite(delay) ? std::clamp(delay * 1000.0, 0.0, 2.0e9) : 0.0;
  QObject::connect(timer, &QTimer::timeout, timer, [id, timer, fn = std::move(fn)]() {
    timers().erase(id);
    timer->deleteLater();
    fn();
  });
  timers()[id] = timer;
  timer->start(static_cast<int>(std::lround(ms)));
  return id;
}

void SystemClock::cancel(uint64_t id) {
  auto it = timers().find(id);
  if (it == timers().end()) return;
  if (it->second) {
    it->second->stop();
    it->second->deleteLater();
  }
  timers().erase(it);
}

uint64_t ManualClock::schedule(double delay, std::function<void()> fn) {
  uint64_t id = next_++;
  double d = std::isfinite(delay) && delay > 0 ? delay : 0.0;
  due_[id] = Entry{now() + d, std::move(fn)};
  return id;
}

void ManualClock::cancel(uint64_t id) { due_.erase(id); }

void ManualClock::advance(double seconds) {
  double end = now() + (std::isfinite(seconds) && seconds > 0 ? seconds : 0.0);
  for (;;) {
    auto best = due_.end();
    for (auto it = due_.begin(); it != due_.end(); ++it)
      if (it->second.at <= end && (best == due_.end() || it->second.at < best->second.at)) best = it;
    if (best == due_.end()) break;
    t_.store(std::max(now(), best->second.at), std::memory_order_release);
    auto fn = std::move(best->second.fn);
    due_.erase(best);
    fn();
  }
  t_.store(end, std::memory_order_release);
}
