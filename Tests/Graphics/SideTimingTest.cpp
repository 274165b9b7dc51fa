// The side panel's choreography: speeds, durations, curves, the slide and the word reveal, and
// the panel's edge while it glides to the other side.
#include <gtest/gtest.h>

#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTiming.h"
#include "Support/TestSupport.h"

#include <cmath>

using namespace SideTiming;

TEST(SideTiming, SpeedsScaleTheDurations) {
  struct Case {
    json side;
    T expected;
  } cases[] = {
      {json::object(), {350, 1700, 70, 520, 40, 320, 1300, 1100}},
      {{{"speed", "fast"}, {"textSpeed", "same"}}, {218.75, 1062.5, 43.75, 325, 25, 200, 812.5, 687.5}},
      {{{"speed", "slow"}, {"textSpeed", "fastest"}}, {500, 1700 / 0.7, 70 / 2.4, 520 / 2.4, 40 / 2.4, 320 / 2.4, 1300 / 0.7, 1100 / 0.7}},
      {{{"speed", "warp"}, {"textSpeed", "warp"}}, {350, 1700, 70, 520, 40, 320, 1300, 1100}},
      {{{"speed", "fastest"}, {"textSpeed", "nope"}}, {350 / 2.4, 1700 / 2.4, 70 / 2.4, 520 / 2.4, 40 / 2.4, 320 / 2.4, 1300 / 2.4, 1100 / 2.4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side.dump());
    T t = sideT(c.side);
    double got[] = {t.lead, t.in, t.wordGap, t.wordFade, t.outGap, t.outFade, t.slideOut, t.glide};
    double want[] = {c.expected.lead, c.expected.in, c.expected.wordGap, c.expected.wordFade,
                     c.expected.outGap, c.expected.outFade, c.expected.slideOut, c.expected.glide};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  }
}

TEST(SideTiming, CurvesStagesAndWords) {
  json spring = {{"motion", "spring"}};
  for (const json& side : {json::object(), spring}) {
    EXPECT_EQ(ease(side, -0.5), 0);
    EXPECT_EQ(ease(side, 2), 1);
  }
  EXPECT_NEAR(ease(json::object(), 0.5), 0.5, 1e-12);
  EXPECT_NEAR(ease(spring, 0.5), 1.08, 0.01);  // the spring overshoots
  EXPECT_EQ(sideStage("half"), 0.5);
  EXPECT_EQ(sideStage("full"), 1);
  EXPECT_EQ(sideStage("huge"), 1.0 / 3);
  EXPECT_EQ(allWords({{"text", "For  God\nso"}}), (std::vector<std::string>{"For", "God", "so"}));
  EXPECT_EQ(allWords({{"text", "a\tb"}}), (std::vector<std::string>{"a\tb"}));
  EXPECT_TRUE(allWords({{"text", ""}}).empty());
}

TEST(SideTiming, WordsAppearAfterTheSlideAndLeaveLastFirst) {
  json side = {{"speed", "normal"}};
  Clocks clocks;
  auto in = [&](double t) { return *state(side, true, 0, 3, clocks, t); };
  EXPECT_NEAR(in(2050).p, 1, 1e-12);
  EXPECT_EQ(in(2050).words, (std::vector<double>{0, 0, 0}));
  EXPECT_NEAR(in(2570).words[0], 1, 1e-12);
  EXPECT_NEAR(in(2570).words[1], 450.0 / 520, 1e-12);
  EXPECT_NEAR(in(2710).words[2], 1, 1e-12);
  // A text change restarts the reveal from its own clock while the panel stays in.
  clocks.textT0 = 5000;
  EXPECT_EQ(in(5000).words[0], 0);
  EXPECT_NEAR(in(5000).p, 1, 1e-12);

  auto out = [&](double d) { return state(side, false, 10000, 3, clocks, 10000 + d); };
  EXPECT_EQ(out(0)->words, (std::vector<double>{1, 1, 1}));
  EXPECT_NEAR(out(40)->words[2], 1 - 40.0 / 320, 1e-12);  // the last word goes first
  EXPECT_EQ(out(40)->words[1], 1);
  EXPECT_NEAR(out(400)->p, 1, 1e-12);  // the slide-out starts once the first word is gone
  EXPECT_LT(out(1000)->p, 1);
  EXPECT_TRUE(out(1699));
  EXPECT_FALSE(out(1700));
  EXPECT_FALSE(state(side, false, 10000, 0, clocks, 10000));  // no words: gone at once
}

TEST(SideTiming, ThePanelGlidesToTheOtherSide) {
  json right = {{"pos", "right"}}, left = {{"pos", "left"}};
  Clocks still;
  EXPECT_EQ(panelX(left, still, 0, 640, 1920, 0), -640);
  EXPECT_EQ(panelX(right, still, 0, 640, 1920, 0), 1920);
  EXPECT_EQ(panelX(left, still, 0, 640, 1920, 1), 0);
  EXPECT_EQ(panelX(right, still, 0, 640, 1920, 1), 1280);
  Clocks glide{0, "right", 1000};
  EXPECT_NEAR(panelX(left, glide, 1000 + 275, 640, 1920, 1), 1920 - (1 - ease(left, 0.5)) * 640, 1e-9);
  EXPECT_NEAR(panelX(left, glide, 1000 + 825, 640, 1920, 1), ease(left, 0.5) * 640 - 640, 1e-9);
}

TEST(SideTiming, TheRendererDrawsThePanelWhileItMoves) {
  Graphics g;
  g.setGfx("side", {{"text", "For God so loved"}, {"style", "side"}});
  double t0 = g.ms();
  EXPECT_FALSE(g.sideIsActive(t0));
  g.setGfx("side", {{"on", true}});
  EXPECT_TRUE(g.sideIsActive(g.side.t0 + 1000));  // sliding in
  g.setGfx("side", {{"on", false}});
  EXPECT_TRUE(g.sideIsActive(g.side.t0 + 100));
  EXPECT_FALSE(g.sideIsActive(g.side.t0 + 5000));
  g.setGfx("side", {{"style", "reveal"}});
  EXPECT_TRUE(g.sideIsActive(g.side.t0 + 899));
  EXPECT_FALSE(g.sideIsActive(g.side.t0 + 901));
}

TEST(SideReveal, BarLeadsInAndTrailsOut) {
  TestSupport::VirtualTime time;
  Graphics g;
  g.setGfx("side", {{"style", "reveal"}, {"text", "Grace"}, {"on", true}});
  double t0 = g.side.t0;
  auto at = [&](double d) { return g.revealProgress(t0 + d); };
  EXPECT_NEAR(at(450).first, 1, 1e-12);
  EXPECT_EQ(at(300).second, 0);
  EXPECT_NEAR(at(850).second, 1, 1e-12);
  g.setGfx("side", {{"on", false}});
  t0 = g.side.t0;
  EXPECT_EQ(at(0), std::make_pair(1.0, 1.0));  // both fall from where they stand at the moment of hiding
  EXPECT_EQ(at(380).second, 0);
  EXPECT_NEAR(at(380).first, std::pow(1 - 80.0 / 420, 3), 1e-12);
  EXPECT_EQ(Graphics::sideAccent("plain"), "#5b9bff");
  EXPECT_EQ(Graphics::sideAccent("offering"), "#3ecf8e");
  EXPECT_EQ(Graphics::sideAccent("nope"), "#d4b26a");  // the scripture look
}
