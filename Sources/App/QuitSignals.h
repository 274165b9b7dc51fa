#pragma once
#include <functional>

// SIGTERM and SIGINT reach the main thread through a self-pipe, so the quit path runs on the
// event loop and never inside a signal handler.
namespace QuitSignals {
void install(std::function<void(int signal)> onSignal);
}
