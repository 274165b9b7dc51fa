// The catalogue of bindable actions. Its ids and labels are what saved key bindings, hotkeys and
// deck buttons name, so entries are never renamed or reordered.
#include <algorithm>
#include <string>

#include "App/Actions/Actions.h"

namespace Actions {

namespace {
std::vector<AppAction> build() {
  std::vector<AppAction> l;
  auto add = [&l](std::string id, std::string group, std::string label) {
    l.push_back(AppAction{std::move(id), std::move(group), std::move(label)});
  };
  auto family = [&add](const std::string& prefix, int count, const std::string& group, const std::string& before,
                       const std::string& after) {
    for (int n = 1; n <= count; ++n) add(prefix + std::to_string(n), group, before + std::to_string(n) + after);
  };
  add("take", "Studio", "Auto transition (Take)");
  add("cut", "Studio", "Cut");
  add("ui:unstick", "Studio", "Unfreeze controls (stays live)");
  family("preview:", 9, "Studio", "Preview scene ", "");
  add("scene:edit", "Studio", "Edit the Preview scene's layers");
  family("take:", 9, "Studio", "Take scene ", " now");
  add("lower", "Studio", "Lower third on / off");
  family("template:", 9, "Studio", "Lower-third template ", "");
  add("playlist", "Studio", "Playlist play / stop");
  add("playlist:next", "Studio", "Playlist next scene");
  add("countdown", "Studio", "Countdowns start / pause");
  add("mixer", "Studio", "Show / hide the mixer");
  add("monitor", "Studio", "Monitor on / off");
  add("monitors", "Studio", "Monitors on / off (all displays)");
  add("replay", "Studio", "Replay last moment");
  add("studio", "App", "Switch Streamer / Studio");
  add("golive", "App", "Go live / end stream");
  add("record", "App", "Record on / off");
  add("director", "Studio", "Auto-director on / off");
  add("mark", "App", "Mark a highlight");
  const char* gfx[] = {"lower", "banner", "marquee", "countdown", "logo"};
  const char* gfxLabels[] = {"Lower third", "Banner", "Ticker", "Countdown", "Logo"};
  for (int i = 0; i < 5; ++i) add(std::string("gfx:") + gfx[i], "Streamer graphics", std::string(gfxLabels[i]) + " on / off");
  add("slides:next", "Slides", "Next slide");
  add("slides:prev", "Slides", "Previous slide");
  add("slides", "Slides", "Present slides / stop (Streamer)");
  add("lyrics", "Lyrics", "Lyrics on / off (Streamer)");
  add("scripture:next", "Scripture", "Next verse");
  add("scripture:prev", "Scripture", "Previous verse");
  add("scripture:item:next", "Scripture", "Next scripture in your list");
  add("scripture:item:prev", "Scripture", "Previous scripture in your list");
  add("scripture", "Scripture", "Scripture on / off");
  add("web", "Website", "Website on / off (Streamer)");
  family("layout:", 6, "Layout", "Layout ", " (from the Layout bar)");
  add("layout:next", "Layout", "Next layout");
  add("layout:prev", "Layout", "Previous layout");
  add("layout:rotate", "Layout", "Auto-rotate layouts on / off");
  add("gfx:clear", "Streamer graphics", "Clear all graphics");
  add("mic", "You", "Microphone mute / unmute");
  add("cam", "You", "Camera off / on");
  add("music", "Music", "Music play / pause");
  add("music:next", "Music", "Next song");
  add("music:prev", "Music", "Previous song");
  add("music:up", "Music", "Music louder");
  add("music:down", "Music", "Music quieter");
  add("video", "Video", "Video play / stop");
  family("video:", 6, "Video", "Play video ", " (from your Videos)");
  add("comment:hide", "Streamer graphics", "Hide the comment on screen");
  return l;
}
}  // namespace

const std::vector<AppAction>& list() {
  static const std::vector<AppAction> catalogue = build();  // thread-safe one-time set-up
  return catalogue;
}

const std::vector<std::string>& groups() {
  static const std::vector<std::string> g = [] {
    std::vector<std::string> out;
    for (const auto& a : list())
      if (std::find(out.begin(), out.end(), a.group) == out.end()) out.push_back(a.group);
    return out;
  }();
  return g;
}

}  // namespace Actions
