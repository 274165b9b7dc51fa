#pragma once
// The status item in the system tray: a dot (red while any stream relay exists, grey otherwise),
// " LIVE" beside it while streaming (as its tool tip: a tray icon has no title text), and a short
// menu rebuilt whole from the current state on every refresh. Never shown in a test run.
#include <functional>
#include <vector>

#include "App/StatusMenu.h"

namespace StatusItem {
// Where the state comes from; owners fill their part when their subsystem starts (the output
// its relays, running flag and recorder, the mixer its stream mute). Empty members read as off.
struct Host {
  std::function<int()> relays;
  std::function<int()> live;
  std::function<bool()> outputRunning;
  std::function<bool()> muted;
  std::function<bool()> recording;
};
Host& host();
StatusState state();

// Creates the item once; nothing in a test run or when it already exists.
void install();
bool installed();
// Redraws the dot and replaces the menu; nothing before install.
void refresh();
}  // namespace StatusItem
