#pragma once
// Tells the frame tick when the computer woke from sleep or the session was unlocked, so a link
// whose timer the system suspended is started afresh. The news comes from logind on the system
// bus (PrepareForSleep(false) on the manager, Unlock on the session); without a system bus
// nothing is ever reported.
#include <functional>

namespace WakeWatch {
// Adds a handler, called on the main thread after each wake or unlock. Handlers are never removed.
void onWake(std::function<void()> handler);
// Runs the handlers as a wake would (tests, and the session manager's resume).
void report();
}  // namespace WakeWatch
