// The shell's studio glue: scripted click groups, and the graphics behind the studio actions.
#include <gtest/gtest.h>

#include "App/Actions/Actions.h"
#include "Graphics/Graphics.h"
#include "Program/Shell/GfxActions.h"
#include "Program/Shell/StudioInput.h"

TEST(StudioInput, ClickGroupsKeepTheirSlotsEvenWhenUnusable) {
  auto groups = StudioInput::clicks("100,200;300,40,0.5;;7;a,b;5,6,x");
  ASSERT_EQ(groups.size(), 5u) << "empty groups are dropped";
  EXPECT_TRUE(groups[0].valid);
  EXPECT_EQ(groups[0].hold, 0);
  EXPECT_TRUE(groups[1].valid);
  EXPECT_EQ(groups[1].x, 300);
  EXPECT_EQ(groups[1].y, 40);
  EXPECT_EQ(groups[1].hold, 0.5);
  EXPECT_FALSE(groups[2].valid) << "one number";
  EXPECT_FALSE(groups[3].valid) << "no numbers";
  EXPECT_TRUE(groups[4].valid) << "parts that are not numbers are dropped";
  EXPECT_EQ(groups[4].hold, 0);
  EXPECT_EQ(groups[3].text, "a,b");
}

TEST(GfxActions, TogglesRefuseEmptyGraphicsAndTemplatesGoOnAndOff) {
  GfxActions::install();
  Graphics& g = Graphics::shared();
  std::vector<std::string> toasts;
  auto toast = g.toast;
  g.toast = [&](const std::string& text, const std::string&) { toasts.push_back(text); };

  bool lower = g.lower.on;
  Actions::run("lower");
  EXPECT_EQ(g.lower.on, !lower);
  Actions::run("gfx:lower");
  EXPECT_EQ(g.lower.on, lower);

  g.setGfx("banner", {{"text", ""}, {"on", false}});
  Actions::run("gfx:banner");
  EXPECT_FALSE(g.banner.on);
  EXPECT_EQ(toasts, std::vector<std::string>{"Type the banner text first"});
  g.setGfx("banner", {{"text", "Welcome"}});
  Actions::run("gfx:banner");
  EXPECT_TRUE(g.banner.on);
  Actions::run("gfx:banner");
  EXPECT_FALSE(g.banner.on);

  g.setLower({{"on", false}});
  g.lowerTemplates = json::array({{{"name", "Ann"}, {"title", "Host"}}});
  Actions::run("template:1");
  EXPECT_TRUE(g.lower.on);
  EXPECT_EQ(g.lower.j["name"], "Ann");
  Actions::run("template:1");
  EXPECT_FALSE(g.lower.on) << "the template showing goes off";
  Actions::run("template:5");
  EXPECT_FALSE(g.lower.on) << "no fifth template: nothing happens";
  g.toast = toast;
}
