#pragma once
// A thread that always has an owner: named, waited for with a bound, joined when its owner lets
// it go. An owner that cannot wait for it (it is let go on the worker's own thread, or the work
// must finish after the owner is gone) hands it to `Workers`, which joins it once it ends and
// asks it to stop at quit.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Worker {
 public:
  Worker() = default;
  // Runs `body` on a new thread named `name` (the system shows its first 15 characters).
  Worker(std::string name, std::function<void()> body);
  Worker(Worker&&) noexcept = default;
  // Joins the worker it replaces.
  Worker& operator=(Worker&& other) noexcept;
  // Joins; one destroyed on its own thread is handed to `Workers` instead.
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Waits at most `seconds` for the body to return, then joins. True when there is no thread
  // left to wait for; false on the worker's own thread.
  bool wait(double seconds);
  void join() { wait(kForever); }
  // The body has returned (the thread may still be on its way out until `wait`).
  bool ended() const;
  // Started and not joined yet.
  bool joinable() const { return thread_.joinable(); }
  // Called on the worker's own thread.
  bool isCurrent() const { return thread_.joinable() && thread_.get_id() == std::this_thread::get_id(); }
  const std::string& name() const { return name_; }

  static constexpr double kForever = 1e9;

 private:
  void letGo();
  struct State {
    mutable std::mutex m;
    std::condition_variable cv;
    bool ended = false;
  };
  std::string name_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};
