#include "Engine/Sources/Latency.h"

#include <cstdio>

#include "App/RunLog.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Log/Log.h"

Latency& Latency::shared() {
  static Latency* l = new Latency();  // kept until exit: producers may still count while quitting
  return *l;
}

void Latency::add(const std::string& key, double seconds) {
  if (!(seconds > 0 && seconds < 5)) return;
  {
    std::lock_guard<std::mutex> g(m_);
    Sum& s = sums_[key];
    s.n += 1;
    s.sum += seconds;
    if (seconds > s.max) s.max = seconds;
  }
  armSoon();
}

void Latency::count(const std::string& input) {
  {
    std::lock_guard<std::mutex> g(m_);
    perInput_[input] += 1;
  }
  armSoon();
}

// Called after every count: the window's start is its first count, and one hop at most arms
// the timer (a main thread busy for a while would otherwise find one queued a frame).
void Latency::armSoon() {
  if (windowStart_.load() == 0) {
    double none = 0;
    windowStart_.compare_exchange_strong(none, HostTime::now());
  }
  if (armed_.exchange(true)) return;
  Dispatch::main([this] { start(); });
}

void Latency::start() {
  if (timer_.active()) return;
  timer_.repeat(10.0, [this] { report(); });
}

namespace {
std::string fmt(const char* f, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}
}  // namespace

Latency::Lines Latency::take(double seconds) {
  if (!(seconds > 0)) seconds = 10;
  std::map<std::string, Sum> sums;
  std::map<std::string, int64_t> inputs;
  {
    std::lock_guard<std::mutex> g(m_);
    sums.swap(sums_);
    inputs.swap(perInput_);
  }
  Lines out;
  if (!inputs.empty()) {
    int64_t frames = engineFrames ? engineFrames() : 0;
    int64_t rendered = frames - lastFrames_;
    lastFrames_ = frames;
    std::string list;
    for (const auto& [name, n] : inputs) {  // std::map: sorted by name
      if (!list.empty()) list += " \u00b7 ";
      list += name + fmt(" %.1f", double(n) / seconds);
    }
    out.rates = "inputs (frames/s): " + list + fmt(" \u00b7 engine %.1f frames/s", double(rendered) / seconds);
  }
  if (!sums.empty()) {
    std::string list;
    for (const char* key : {"arrive", "compose", "screen", "look-ahead hold"}) {
      auto it = sums.find(key);
      if (it == sums.end()) continue;
      const Sum& s = it->second;
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s %.0f ms (worst %.0f, %lld frames)", key, s.sum / s.n * 1000, s.max * 1000,
                    static_cast<long long>(s.n));
      if (!list.empty()) list += " \u00b7 ";
      list += buf;
    }
    if (!list.empty()) out.latency = "camera latency: " + list;
  }
  return out;
}

void Latency::report() {
  const double now = HostTime::now();
  Lines l = take(now - windowStart_.exchange(now));
  if (!l.rates.empty()) RunLog::shared().note(l.rates);
  if (!l.latency.empty()) {
    RunLog::shared().note(l.latency);
    Log::system(l.latency);
  }
}
