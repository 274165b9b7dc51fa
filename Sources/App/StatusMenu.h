#pragma once
// What the status item shows: a dot (red while any stream relay exists), " LIVE" while
// streaming, and a short menu with the status line and quick actions. Rebuilt whole from the
// current state on every output or mixer change.
#include <string>
#include <vector>

#include "App/MenuModel.h"

struct StatusState {
  int relays = 0;        // stream relays, whatever their state
  int live = 0;          // of those, the ones on air
  bool outputRunning = false;
  bool muted = false;    // the stream's sound is muted
  bool recording = false;
};

namespace StatusMenu {
bool onAir(const StatusState& s);
std::string title(const StatusState& s);  // " LIVE" or empty
std::string statusLine(const StatusState& s);
// The status line (disabled), then the actions.
std::vector<MenuItem> items(const StatusState& s, const std::string& appName);
}  // namespace StatusMenu
