#pragma once
// The seven audio actions that keys, hotkeys, the Stream Deck, the phone remote and the dock
// run (the monitor, the host's microphones, the music bed), and the --audio-actions check.
// `install` runs once, at the mixer's first load of a show.
#include <functional>
#include <string>
#include <vector>

namespace AudioActions {
struct Row {
  std::string id, group, label;
  std::function<void()> run;
};
// The actions with their catalogue group and label, in catalogue order.
const std::vector<Row>& rows();
// Runs the action with this id; false when there is none.
bool run(const std::string& id);
// Installs the launch-switch checks of the audio area (--denoise-test, --audio-actions).
void install();
// The scripted check of --audio-actions: one state line after each action.
void selfTest();
}  // namespace AudioActions
