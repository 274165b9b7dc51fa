#include "Platform/Dispatch/Worker.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/Dispatch/Workers.h"

Worker::Worker(std::string name, std::function<void()> body) : name_(std::move(name)), state_(std::make_shared<State>()) {
  thread_ = std::thread([state = state_, name = name_, body = std::move(body)]() mutable {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    body();
    body = nullptr;  // what it holds goes before the owner hears that it ended
    {
      std::lock_guard<std::mutex> hold(state->m);
      state->ended = true;
    }
    state->cv.notify_all();
  });
}

Worker& Worker::operator=(Worker&& other) noexcept {
  if (this != &other) {
    letGo();
    name_ = std::move(other.name_);
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

Worker::~Worker() { letGo(); }

void Worker::letGo() {
  if (!thread_.joinable()) return;
  // Let go on its own thread (its owner went in one of its tasks): joined later, elsewhere.
  if (isCurrent()) Workers::adopt(std::move(*this));
  else join();
}

bool Worker::wait(double seconds) {
  if (!thread_.joinable()) return true;
  if (isCurrent()) return false;
  double s = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kForever) : 0.0;
  {
    std::unique_lock<std::mutex> hold(state_->m);
    if (!state_->cv.wait_for(hold, std::chrono::duration<double>(s), [this] { return state_->ended; })) return false;
  }
  thread_.join();
  return true;
}

bool Worker::ended() const {
  if (!state_) return true;
  std::lock_guard<std::mutex> hold(state_->m);
  return state_->ended;
}
