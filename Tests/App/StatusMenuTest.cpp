#include <gtest/gtest.h>

#include "App/StatusMenu.h"

TEST(StatusMenu, FollowsTheStreamingState) {
  struct Case {
    StatusState state;
    const char *title, *line, *live, *mute, *record;
  };
  const Case cases[] = {
      {{.relays = 1, .live = 0}, " LIVE", "On air · 0/1 destinations", "End stream", "Mute", "Start recording"},
      {{.relays = 2, .live = 1, .outputRunning = true}, " LIVE", "On air · 1/2 destinations", "End stream", "Mute", "Start recording"},
      {{.outputRunning = true}, "", "Off air · source connected", "Go live", "Mute", "Start recording"},
      {{}, "", "Off air · no signal", "Go live", "Mute", "Start recording"},
      {{.muted = true, .recording = true}, "", "Off air · no signal", "Go live", "Unmute", "Stop recording"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusMenu::title(c.state), c.title);
    auto items = StatusMenu::items(c.state, "Varnlight Native");
    std::vector<std::string> titles;
    for (const auto& i : items)
      if (!i.separator) titles.push_back(i.title);
    EXPECT_EQ(titles, (std::vector<std::string>{c.line, c.live, c.mute, c.record, "Show Varnlight Native", "Quit Varnlight Native"}));
    EXPECT_FALSE(items[0].enabled);
    for (const auto& i : items) EXPECT_EQ(i.keys, "");
  }
}
