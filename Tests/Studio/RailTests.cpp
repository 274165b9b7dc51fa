// The left rail: the fold button follows the open panel, buttons open and close their panels
// or run a launcher, badges and dots, and the button sizes for a rail height.
#include <gtest/gtest.h>

#include "Studio/Rail/RailRows.h"
#include "Studio/Rail/RailView.h"
#include "Studio/Sources/LiveStrip.h"

TEST(RailView, FoldAndSelect) {
  for (const char* id : {"chat", "people"}) RailRows::setPanel(id, [](QWidget*) { return nullptr; });
  RailView rail;
  std::vector<std::optional<std::string>> asked;
  rail.onSelect = [&](const std::optional<std::string>& id) { asked.push_back(id); };
  rail.show(std::nullopt);
  EXPECT_EQ(rail.fold->sym, "chevron-left");
  EXPECT_EQ(rail.fold->toolTip(), "Show the panel");
  rail.fold->click();
  rail.show("chat");
  EXPECT_EQ(rail.fold->sym, "chevron-right");
  EXPECT_EQ(rail.fold->toolTip(), "Hide the panel");
  EXPECT_TRUE(rail.buttons[size_t(RailRows::index("chat"))]->on);
  EXPECT_FALSE(rail.buttons[size_t(RailRows::index("sources"))]->on);
  rail.fold->click();
  rail.buttons[size_t(RailRows::index("chat"))]->click();
  rail.buttons[size_t(RailRows::index("people"))]->click();
  int launched = 0;
  RailRows::setLauncher("keys", [&] { ++launched; });
  rail.buttons[size_t(RailRows::index("keys"))]->click();
  RailRows::setLauncher("keys", nullptr);
  for (const char* id : {"chat", "people"}) RailRows::setPanel(id, nullptr);
  std::vector<std::optional<std::string>> want{"last", std::nullopt, std::nullopt, "people"};
  EXPECT_EQ(asked, want) << "a launcher row never selects";
  EXPECT_EQ(launched, 1);
}

TEST(RailView, RowsWithoutAPanelWaitForItAndSettingsForTheDrawer) {
  RailView rail;
  std::vector<std::optional<std::string>> asked;
  rail.onSelect = [&](const std::optional<std::string>& id) { asked.push_back(id); };
  RailButton* lyrics = rail.buttons[size_t(RailRows::index("lyrics"))];
  EXPECT_FALSE(lyrics->isEnabled());
  EXPECT_EQ(lyrics->toolTip(), "Arrives with the Lyrics panel");
  lyrics->click();
  EXPECT_TRUE(asked.empty()) << "a placeholder row opens nothing";
  EXPECT_FALSE(rail.settingsBtn->isEnabled());
  EXPECT_EQ(rail.settingsBtn->toolTip(), "Arrives with the settings drawer");
  EXPECT_TRUE(rail.helpBtn->isEnabled());

  // The panel's start-up slot registers it: the row enables at once, with its own title back.
  RailRows::setPanel("lyrics", [](QWidget*) { return nullptr; });
  EXPECT_TRUE(lyrics->isEnabled());
  EXPECT_EQ(lyrics->toolTip(), "Lyrics");
  lyrics->click();
  EXPECT_EQ(asked, (std::vector<std::optional<std::string>>{"lyrics"}));
  RailRows::setPanel("lyrics", nullptr);
  EXPECT_FALSE(lyrics->isEnabled());

  int opened = 0;
  rail.onSettings = [&] { ++opened; };
  EXPECT_TRUE(rail.settingsBtn->isEnabled());
  rail.settingsBtn->click();
  EXPECT_EQ(opened, 1);
}

TEST(RailView, BadgesAndDots) {
  RailView rail;
  RailButton* sources = rail.buttons[size_t(RailRows::index("sources"))];
  rail.setBadge("sources", 3, false);
  EXPECT_EQ(sources->badge, 3);
  rail.setBadge("nosuch", 5, true);  // no row: nothing
  rail.setDot("nosuch", RailButton::Dot::ok);
  for (auto* b : rail.buttons) {
    EXPECT_FALSE(b->badgeHot);
    EXPECT_FALSE(b->dot.has_value());
  }
}

TEST(RailView, ButtonSizesForAHeight) {
  RailView rail;
  rail.resize(72, 600);
  rail.layoutChildren();
  RailButton* first = rail.buttons[0];
  RailButton* second = rail.buttons[1];
  // a = 410 over 10 buttons: gap 3 and height (410 − 27) / 10 = 38.3, a small button.
  EXPECT_NEAR(second->geometry().top() - first->geometry().top(), 41.3, 1);
  EXPECT_TRUE(first->small());
  EXPECT_EQ(first->iconBox().top(), 1);
  rail.resize(72, 2000);
  rail.layoutChildren();
  EXPECT_EQ(rail.buttons[0]->height(), 58) << "capped";
}

TEST(LiveStrip, FlowMeasures) {
  LiveStrip strip;
  EXPECT_TRUE(strip.isHidden()) << "nothing on air";
  EXPECT_EQ(strip.place(600, false), 37);
  EXPECT_EQ(strip.place(60, false), 62) << "the label wraps under the dot";
}
