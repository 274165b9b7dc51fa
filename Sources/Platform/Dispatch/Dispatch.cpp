#include "Platform/Dispatch/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <future>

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
    : name_(std::move(name)), core_(std::make_shared<Core>()), thread_(&SerialQueue::loop, core_, name_) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard<std::mutex> hold(core_->m);
    core_->stopping = true;
  }
  core_->cv.notify_all();
  if (!thread_.joinable()) return;
  if (std::this_thread::get_id() == thread_.get_id()) thread_.detach();
  else thread_.join();
}

void SerialQueue::async(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> hold(core_->m);
    core_->tasks.push_back(std::move(task));
  }
  core_->cv.notify_one();
}

void SerialQueue::sync(std::function<void()> task) {
  if (std::this_thread::get_id() == thread_.get_id()) {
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

void SerialQueue::loop(std::shared_ptr<Core> core, std::string name) {
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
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
