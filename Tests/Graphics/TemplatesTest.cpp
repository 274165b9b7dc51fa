// Saved lower-third templates fired at the target, and the eased entrance every layer shares.
#include <gtest/gtest.h>

#include "Graphics/GfxQuad.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Support/TestSupport.h"

TEST(LowerTemplates, FiringShowsReplacesAndTakesOff) {
  TestSupport::VirtualTime time;
  Graphics g;
  g.setLower({{"color", "#ff0000"}, {"tag", "LIVE"}});
  g.lowerTemplates = json::array({{{"id", "t1"}, {"name", "Ann"}, {"title", "Host"}, {"design", "news"}, {"caps", true}},
                                  {{"id", "t2"}, {"name", "Bob"}, {"color", "#00ff00"}, {"design", ""}}});
  g.fireTemplate(-1);
  g.fireTemplate(2);
  EXPECT_FALSE(g.lower.on);  // out of range: nothing
  g.fireTemplate(0);
  EXPECT_TRUE(g.lower.on);
  EXPECT_EQ(Dictionary::str(g.lower.j, "name"), "Ann");
  EXPECT_EQ(Dictionary::str(g.lower.j, "design"), "news");
  EXPECT_EQ(Dictionary::str(g.lower.j, "color"), "#ff0000");  // the target's own colour stays
  EXPECT_TRUE(Dictionary::boolean(g.lower.j, "caps"));         // extra keys come along
  EXPECT_EQ(Dictionary::str(g.lower.j, "tag"), "LIVE");        // keys it does not name stay
  double t0 = g.lower.t0;
  time.clock.advance(1);
  g.fireTemplate(1);  // another template while on air: in place, no new entrance
  EXPECT_TRUE(g.lower.on);
  EXPECT_EQ(g.lower.t0, t0);
  EXPECT_EQ(Dictionary::str(g.lower.j, "name"), "Bob");
  EXPECT_EQ(Dictionary::str(g.lower.j, "title"), "");
  EXPECT_EQ(Dictionary::str(g.lower.j, "design"), "news");  // an empty design changes nothing
  g.fireTemplate(1);  // the one on air: off
  EXPECT_FALSE(g.lower.on);
  // A name tag as the target.
  g.ltTarget = "cam";
  g.fireTemplate(0);
  EXPECT_TRUE(g.tags["cam"].on);
  EXPECT_EQ(Dictionary::str(g.tags["cam"].j, "name"), "Ann");
}

TEST(GfxQuad, EntrancesEaseAndEmptyDurationsAreOver) {
  struct Case {
    bool on;
    double t0, now, ms, expected;
  } cases[] = {
      {true, 0, 0, 400, 0},     {true, 0, 200, 400, 0.875}, {true, 0, 400, 400, 1}, {false, 0, 200, 400, 0.125},
      {false, 0, 400, 400, 0},  {true, 100, 0, 400, 0},     {true, 0, 5, 0, 1},     {false, 0, 5, -1, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(GfxQuad::progress(c.on, c.t0, c.now, c.ms), c.expected, 1e-12) << c.on << " " << c.now << " " << c.ms;
}
