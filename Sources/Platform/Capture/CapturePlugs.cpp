#include "Platform/Capture/CapturePlugs.h"

#include <libudev.h>
#include <poll.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>

#include "Platform/Dispatch/Dispatch.h"

namespace {
std::map<int, CapturePlugs::Listener>& listeners() {
  static std::map<int, CapturePlugs::Listener> all;
  return all;
}

// Runs until the process ends: the monitor is process-wide, like the device list it follows.
class Monitor {
 public:
  Monitor() {
    u_ = udev_new();
    if (!u_) return;
    mon_ = udev_monitor_new_from_netlink(u_, "udev");
    if (!mon_) return;
    udev_monitor_filter_add_match_subsystem_devtype(mon_, "video4linux", nullptr);
    if (udev_monitor_enable_receiving(mon_) < 0) return;
    thread_ = std::thread([this] { run(); });
  }
  ~Monitor() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (mon_) udev_monitor_unref(mon_);
    if (u_) udev_unref(u_);
  }

 private:
  void run() {
    pollfd p{udev_monitor_get_fd(mon_), POLLIN, 0};
    while (!stop_) {
      if (::poll(&p, 1, 200) <= 0) continue;
      udev_device* dev = udev_monitor_receive_device(mon_);
      if (!dev) continue;
      const char* action = udev_device_get_action(dev);
      if (action && (!std::strcmp(action, "add") || !std::strcmp(action, "remove"))) {
        auto change = !std::strcmp(action, "add") ? CapturePlugs::Change::added : CapturePlugs::Change::removed;
        Dispatch::main([change] { CapturePlugs::announce(change); });
      }
      udev_device_unref(dev);
    }
  }
  udev* u_ = nullptr;
  udev_monitor* mon_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
}  // namespace

namespace CapturePlugs {

int listen(Listener fn) {
  static Monitor monitor;
  static int next = 0;
  listeners()[++next] = std::move(fn);
  return next;
}

void unlisten(int token) { listeners().erase(token); }

void announce(Change change) {
  auto copy = listeners();  // a listener may unlisten itself
  for (auto& [token, fn] : copy)
    if (listeners().count(token)) fn(change);
}

}  // namespace CapturePlugs
