#include "Platform/Dispatch/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <future>

#include "Platform/Dispatch/Workers.h"

namespace Dispatch {

void main(std::function<void()> fn) {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

uint64_t after(double seconds, std::function<void()> fn) { return Clock::shared().schedule(seconds, std::move(fn)); }

void cancel(uint64_t id) {
  if (id) Clock::shared().cancel(id);
}

bool onMain() {
  auto* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

}  // namespace Dispatch

void Timer::once(double seconds, std::function<void()> fn) {
  stop();
  repeating_ = false;
  interval_ = seconds;
  fn_ = std::move(fn);
  arm();
}

void Timer::repeat(double seconds, std::function<void()> fn) {
  stop();
  repeating_ = true;
  interval_ = seconds;
  fn_ = std::move(fn);
  arm();
}

void Timer::stop() {
  Dispatch::cancel(id_);
  id_ = 0;
}

void Timer::arm() {
  id_ = Dispatch::after(interval_, [this]() {
    id_ = 0;
    auto fn = fn_;  // the callback may restart or stop this timer
    if (repeating_) arm();
    if (fn) fn();
  });
}

SerialQueue::SerialQueue(std::string name)
    : name_(std::move(name)), core_(std::make_shared<Core>()), worker_(name_, [core = core_] { loop(core); }) {}

SerialQueue::~SerialQueue() {
  close();
  if (worker_.isCurrent()) Workers::adopt(std::move(worker_));
  else worker_.join();
}

void SerialQueue::letGo(std::unique_ptr<SerialQueue> queue) {
  if (!queue) return;
  queue->close();
  Workers::adopt(std::move(queue->worker_));
}

void SerialQueue::close() {
  {
    std::lock_guard<std::mutex> hold(core_->m);
    core_->stopping = true;
  }
  core_->cv.notify_all();
}

void SerialQueue::async(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> hold(core_->m);
    core_->tasks.push_back(std::move(task));
  }
  core_->cv.notify_one();
}

void SerialQueue::sync(std::function<void()> task) {
  if (worker_.isCurrent()) {
    task();
    return;
  }
  std::promise<void> done;
  auto f = done.get_future();
  async([&] {
    task();
    done.set_value();
  });
  f.wait();
}

bool SerialQueue::drain(double seconds) {
  std::unique_lock<std::mutex> hold(core_->m);
  return core_->idle.wait_for(hold, std::chrono::duration<double>(seconds),
                              [this] { return core_->tasks.empty() && !core_->busy; });
}

void SerialQueue::loop(std::shared_ptr<Core> core) {
  std::unique_lock<std::mutex> hold(core->m);
  for (;;) {
    core->cv.wait(hold, [&] { return core->stopping || !core->tasks.empty(); });
    if (core->tasks.empty()) {
      if (core->stopping) return;
      continue;
    }
    auto task = std::move(core->tasks.front());
    core->tasks.pop_front();
    core->busy = true;
    hold.unlock();
    task();
    task = nullptr;  // what it holds may own this queue: let it go before the lock is taken again
    hold.lock();
    core->busy = false;
    if (core->tasks.empty()) core->idle.notify_all();
  }
}
