#pragma once
// A tiny lock for hand-overs between the main thread and the render thread: the render side
// only tries it, the main side holds it for a few stores.
#include <atomic>
#include <thread>

class TryLock {
 public:
  bool try_lock() { return !busy_.exchange(true, std::memory_order_acquire); }
  void lock() {
    while (!try_lock()) std::this_thread::yield();
  }
  void unlock() { busy_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> busy_{false};
};
