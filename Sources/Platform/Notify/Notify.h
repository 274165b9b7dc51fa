#pragma once
// Desktop notifications (meeting reminders and other notices that must reach the operator when
// the studio is in the background), through the freedesktop notification service on the
// session bus. Without that service a notice is logged and dropped.
#include <functional>
#include <string>

namespace Notify {
// Shows a notification; `done` (optional, main thread) learns whether the service took it.
void post(const std::string& title, const std::string& body, std::function<void(bool shown)> done = {});
}  // namespace Notify
