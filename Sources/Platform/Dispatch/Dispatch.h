#pragma once
// The main queue, delayed calls and serial queues. Everything that touches views, the model,
// the settings or the engine runs on the main thread; other threads hop there with `main`.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Worker.h"

namespace Dispatch {
// Queues `fn` onto the main thread's event loop (needs a QCoreApplication).
void main(std::function<void()> fn);
// Runs `fn` on the main thread after `seconds`, through the shared clock. Returns an id for `cancel`.
uint64_t after(double seconds, std::function<void()> fn);
void cancel(uint64_t id);
// True on the thread that created the QCoreApplication (or before there is one).
bool onMain();
}  // namespace Dispatch

// A restartable one-shot or repeating main-thread timer on the shared clock. Cancels itself
// when destroyed, so an owner never gets a call after it is gone.
class Timer {
 public:
  Timer() = default;
  ~Timer() { stop(); }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Fires once after `seconds`; starting again replaces the earlier start (a debounce).
  void once(double seconds, std::function<void()> fn);
  // Fires every `seconds` until stopped.
  void repeat(double seconds, std::function<void()> fn);
  void stop();
  bool active() const { return id_ != 0; }

 private:
  void arm();
  uint64_t id_ = 0;
  double interval_ = 0;
  bool repeating_ = false;
  std::function<void()> fn_;
};

// A thread with a first-in first-out task queue, for device, network and writer work.
class SerialQueue {
 public:
  explicit SerialQueue(std::string name);
  // Runs what is queued, then joins. Destroyed by one of its own tasks (its owner's last
  // reference dropped there), it lets the thread finish the queue on its own instead, adopted
  // by `Workers`.
  ~SerialQueue();
  // Lets go of a queue without waiting: its thread runs what is queued and ends, adopted by
  // `Workers` (a queue writing to a child that stopped reading must not hold up its owner).
  static void letGo(std::unique_ptr<SerialQueue> queue);
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void async(std::function<void()> task);
  // Runs `task` on the queue and waits for it.
  void sync(std::function<void()> task);
  // Waits until every task queued so far has run, at most `seconds`; true when drained.
  bool drain(double seconds);
  const std::string& name() const { return name_; }

 private:
  // Shared with the thread, so it outlives a queue destroyed from inside a task.
  struct Core {
    std::mutex m;
    std::condition_variable cv;
    std::condition_variable idle;
    std::deque<std::function<void()>> tasks;
    bool busy = false;
    bool stopping = false;
  };
  static void loop(std::shared_ptr<Core> core);
  void close();
  std::string name_;
  std::shared_ptr<Core> core_;
  Worker worker_;
};
