#include "App/StatusMenu.h"

namespace StatusMenu {

bool onAir(const StatusState& s) { return s.relays > 0; }

std::string title(const StatusState& s) { return onAir(s) ? " LIVE" : ""; }

std::string statusLine(const StatusState& s) {
  if (onAir(s)) return "On air · " + std::to_string(s.live) + "/" + std::to_string(s.relays) + " destinations";
  return s.outputRunning ? "Off air · source connected" : "Off air · no signal";
}

std::vector<MenuItem> items(const StatusState& s, const std::string& appName) {
  auto item = [](std::string title, std::string command) { return MenuItem{.title = std::move(title), .command = std::move(command)}; };
  MenuItem line{.title = statusLine(s), .enabled = false};
  // "End stream" ends at once, without the second-press confirmation of the studio button.
  return {line,
          MenuItem::sep(),
          item(onAir(s) ? "End stream" : "Go live", "status:live"),
          item(s.muted ? "Unmute" : "Mute", "mute:toggle"),
          item(s.recording ? "Stop recording" : "Start recording", "record"),
          MenuItem::sep(),
          item("Show " + appName, "app:show"),
          item("Quit " + appName, "quit")};
}

}  // namespace StatusMenu
