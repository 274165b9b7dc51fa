#pragma once
// The two desktop services the output uses over D-Bus: a desktop notification, and logind's
// idle/sleep inhibitor held while streaming. Without a bus (a bare test machine) both do
// nothing. Main thread.
#include <string>

namespace SystemBus {
void notify(const std::string& title, const std::string& body);
// Takes or releases the inhibitor ("Streaming live").
void keepAwake(bool on, const std::string& why);
}  // namespace SystemBus
