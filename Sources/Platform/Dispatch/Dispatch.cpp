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

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)), thread_([this] { loop(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard<std::mutex> hold(m_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SerialQueue::async(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> hold(m_);
    tasks_.push_back(std::move(task));
  }
  cv_.notify_one();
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
  std::unique_lock<std::mutex> hold(m_);
  return idle_.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return tasks_.empty() && !busy_; });
}

void SerialQueue::loop() {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock<std::mutex> hold(m_);
  for (;;) {
    cv_.wait(hold, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) {
      if (stopping_) return;
      continue;
    }
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    hold.unlock();
    task();
    hold.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}
