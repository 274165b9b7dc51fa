#pragma once
// The seven audio actions that keys, hotkeys, the Stream Deck, the phone remote and the dock
// run (the monitor, the host's microphones, the music bed), and the --audio-actions check.
// `install` runs once, at the mixer's first load of a show.
#include <functional>
#include <string>
#include <vector>

namespace AudioActions {
struct Row {
  std::string id;
  std::function<void()> run;
};
// The actions' handlers, in the order of the action catalogue.
const std::vector<Row>& rows();
// Registers the handlers with the action registry and installs the launch-switch checks of
// the audio area (--denoise-test, --audio-actions).
void install();
// The scripted check of --audio-actions: one state line after each action.
void selfTest();
}  // namespace AudioActions
