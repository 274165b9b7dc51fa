#include "Platform/Dispatch/Workers.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace Workers {
namespace {
struct Adopted {
  Worker worker;
  std::function<void()> stop;
};
struct Ending {
  std::string name;
  std::function<bool(double)> end;
};
struct Table {
  std::mutex m;
  std::vector<Adopted> adopted;
  std::vector<Ending> endings;
};
// Never destroyed: a worker still running after `end` gave up on it keeps its entry.
Table& table() {
  static Table* t = new Table;
  return *t;
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Joins the adopted workers whose bodies have returned (at once). Table locked.
void reap(std::vector<Adopted>& list) {
  std::erase_if(list, [](Adopted& a) { return a.worker.ended() && a.worker.wait(Worker::kForever); });
}
}  // namespace

void adopt(Worker worker, std::function<void()> stop) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.m);
  reap(t.adopted);
  if (worker.joinable()) t.adopted.push_back({std::move(worker), std::move(stop)});
}

void atEnd(std::string name, std::function<bool(double)> end) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.m);
  t.endings.push_back({std::move(name), std::move(end)});
}

std::vector<std::string> end(double seconds) {
  Table& t = table();
  const double until = now() + std::max(0.0, seconds);
  auto left = [&] { return std::max(0.0, until - now()); };
  std::vector<Ending> endings;
  {
    std::lock_guard<std::mutex> hold(t.m);
    endings = t.endings;
  }
  std::vector<std::string> running;
  for (const auto& e : endings)
    if (e.end && !e.end(left())) running.push_back(e.name);
  // Workers that end may let go of others (a feed's queues): round by round until none is left
  // or one outlasts the time.
  for (bool all = true; all;) {
    std::vector<Adopted> list;
    {
      std::lock_guard<std::mutex> hold(t.m);
      list.swap(t.adopted);
    }
    if (list.empty()) break;
    for (auto& a : list)
      if (a.stop) a.stop();
    for (auto& a : list) all = a.worker.wait(left()) && all;
    std::lock_guard<std::mutex> hold(t.m);
    for (auto& a : list)
      if (a.worker.joinable()) t.adopted.push_back(std::move(a));
  }
  std::lock_guard<std::mutex> hold(t.m);
  reap(t.adopted);
  for (const auto& a : t.adopted) running.push_back(a.worker.name());
  return running;
}

size_t adopted() {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.m);
  reap(t.adopted);
  return t.adopted.size();
}
}  // namespace Workers
