#pragma once
// Hot-plug of capture devices: a udev monitor of video4linux nodes on a thread of its own,
// whose add and remove events reach the listeners on the main thread. `announce` delivers an
// event the same way (test runs, where no udev events come).
#include <functional>
#include <string>

namespace CapturePlugs {
enum class Change { added, removed };
using Listener = std::function<void(Change)>;
// Main thread. Starts the monitor on first use; returns a token for `unlisten`.
int listen(Listener fn);
void unlisten(int token);
// Main thread: delivers a change to every listener now.
void announce(Change change);
}  // namespace CapturePlugs
