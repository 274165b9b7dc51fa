#include "Platform/Dispatch/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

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
// A schedule waiting to fire: its timer and what it runs.
struct Shot {
  QPointer<QTimer> timer;
  std::function<void()> fn;
};
std::map<uint64_t, Shot>& shots() {
  static std::map<uint64_t, Shot> s;
  return s;
}
// Timers of schedules that fired or were cancelled, for the next ones: a timer made and deleted
// later for every schedule would cost an allocation and an extra turn of the event loop each
// time, on every frame of the display link.
std::vector<QPointer<QTimer>>& spare() {
  static std::vector<QPointer<QTimer>> s;
  return s;
}
uint64_t nextTimer = 1;

void fire(uint64_t id) {
  auto it = shots().find(id);
  if (it == shots().end()) return;
  auto fn = std::move(it->second.fn);
  if (it->second.timer) spare().push_back(it->second.timer);
  shots().erase(it);
  fn();
}
}  // namespace

uint64_t SystemClock::schedule(double delay, std::function<void()> fn) {
  uint64_t id = nextTimer++;
  QTimer* timer = nullptr;
  while (!timer && !spare().empty()) {
    timer = spare().back();
    spare().pop_back();
  }
  if (timer) {
    QObject::disconnect(timer, nullptr, timer, nullptr);
  } else {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
  }
  double ms = std::isfinite(delay) ? std::clamp(delay * 1000.0, 0.0, 2.0e9) : 0.0;
  QObject::connect(timer, &QTimer::timeout, timer, [id] { fire(id); });
  shots()[id] = Shot{timer, std::move(fn)};
  timer->start(static_cast<int>(std::lround(ms)));
  return id;
}

void SystemClock::cancel(uint64_t id) {
  auto it = shots().find(id);
  if (it == shots().end()) return;
  if (QTimer* timer = it->second.timer) {
    timer->stop();
    spare().push_back(timer);
  }
  shots().erase(it);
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
