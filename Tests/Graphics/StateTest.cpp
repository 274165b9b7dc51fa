// The renderer's state on a fake clock: control operations, overlay slot reversals and the
// show record.
#include <gtest/gtest.h>

#include "Graphics/Graphics.h"
#include "Helpers/Text.h"
#include "Support/TestSupport.h"

namespace {
struct StateFixture : ::testing::Test {
  TestSupport::VirtualTime time;
  Graphics g;
  int changes = 0;
  void SetUp() override { g.onChange.push_back([this] { ++changes; }); }
  void advanceMs(double ms) { time.clock.advance(ms / 1000); }
  double now() const { return g.ms(); }
};

Studio studioWith(const json& raw, const std::string& name = "Show") {
  Studio s;
  s.raw = raw;
  s.showName = name;
  return s;
}
}  // namespace

TEST_F(StateFixture, ElementsTakeOnOnlyFromBooleans) {
  g.setGfx("banner", {{"on", true}, {"text", "Hi"}});
  double t0 = g.banner.t0;
  advanceMs(100);
  g.setGfx("banner", {{"on", true}});
  EXPECT_EQ(g.banner.t0, t0);
  EXPECT_EQ(changes, 2);
  g.setGfx("ticker", {{"on", "yes"}, {"text", "news"}});
  EXPECT_FALSE(g.ticker.on);
  EXPECT_EQ(g.ticker.j["text"], "news");
  EXPECT_FALSE(g.ticker.j.contains("on"));
  g.setGfx("side", {{"page", 0}});
  EXPECT_FALSE(g.side.on);
  changes = 0;
  g.setGfx("weather", {{"on", true}});
  EXPECT_EQ(changes, 0);
}

TEST_F(StateFixture, CaptionsKeepTheNewestThree) {
  for (int i = 1; i <= 5; ++i) g.setCaption("line " + std::to_string(i));
  ASSERT_EQ(g.cap.lines.size(), 3u);
  EXPECT_EQ(g.cap.lines[0].first, "line 3");
  EXPECT_EQ(g.cap.lines[2].first, "line 5");
  g.setCaption("", json{{"show", true}});
  EXPECT_EQ(g.cap.lines.size(), 3u);
  EXPECT_EQ((*g.cap.style)["show"], true);
}

TEST_F(StateFixture, CommentsCutOnCharactersAndKeepTheirEntrance) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "e\u0301";  // one character of two code points each
  g.showComment("", text);
  EXPECT_EQ(g.comment.j["author"], "Viewer");
  EXPECT_EQ(Text::length(g.comment.j["text"].get<std::string>()), 240u);
  double t0 = g.comment.t0;
  advanceMs(50);
  g.showComment("Ann", "second");
  EXPECT_EQ(g.comment.t0, t0);
  EXPECT_EQ(g.comment.j["author"], "Ann");
  g.hideComment();
  EXPECT_FALSE(g.comment.on);
  EXPECT_EQ(g.comment.t0, now());
}

TEST_F(StateFixture, SlotsReverseFromThePointReached) {
  g.setSlot("s", json{{"src", "cam"}, {"x", 0.5}});
  advanceMs(1000);
  g.setSlot("s", std::nullopt);  // fully in: the exit starts now
  EXPECT_EQ(g.overlays[0].second.t0, now());
  advanceMs(100);
  g.setSlot("s", json{{"y", 0.2}});
  const auto& s = g.overlays[0].second;
  EXPECT_TRUE(s.on);
  EXPECT_DOUBLE_EQ(s.t0, now() - 350);
  EXPECT_EQ(s.layer["x"], 0.5);
  EXPECT_EQ(s.layer["y"], 0.2);

  g.setSlot("t", json{{"src", "b"}});
  advanceMs(1000);
  g.setSlot("t", std::nullopt);
  advanceMs(600);
  g.setSlot("t", json{{"src", "b"}});
  EXPECT_EQ(g.overlays[1].second.t0, now());

  size_t before = g.overlays.size();
  g.setSlot("unknown", std::nullopt);
  EXPECT_EQ(g.overlays.size(), before);
  EXPECT_FALSE(g.slotOn("unknown"));
}

TEST_F(StateFixture, ClearAllTurnsEverythingOff) {
  g.setSlot("s", json{{"src", "cam"}});
  g.setLower({{"on", true}, {"name", "A"}});
  g.setTag("cam", {{"on", true}, {"name", "Ann"}});
  g.showComment("x", "y");
  advanceMs(200);
  g.clearAll();
  EXPECT_FALSE(g.lower.on);
  EXPECT_FALSE(g.tags["cam"].on);
  EXPECT_FALSE(g.overlays[0].second.on);
  EXPECT_DOUBLE_EQ(g.overlays[0].second.t0, now() - 250);
  EXPECT_TRUE(g.comment.on);  // left as it is
}

TEST_F(StateFixture, TagsStartFromDefaults) {
  g.setTag("cam", {{"title", "Host"}});
  const auto& tag = g.tags["cam"];
  EXPECT_EQ(tag.j["color"], "#2f6bff");
  EXPECT_EQ(tag.j["title"], "Host");
  EXPECT_FALSE(tag.on);
  EXPECT_EQ(tag.t0, 0);
  EXPECT_EQ(changes, 1);
}

TEST_F(StateFixture, RestoreFollowsTheRecord) {
  json raw = {{"show", {{"id", "s1"}}},
              {"lower", {{"name", "Ann"}, {"custom", 3}, {"on", true}}},
              {"logo", {{"on", true}, {"path", ""}}},
              {"stingers", json::array()},
              {"stinger", {{"name", "Swoosh"}, {"path", "/v/s.mov"}}},
              {"tags", {{"cam", {{"name", "Bo"}}}, {"bad", 3}}},
              {"stingerId", "nope"}};
  g.setLower({{"on", true}});
  g.setSlot("x", json{{"src", "a"}});
  g.reloadFromShow(studioWith(raw), {});
  EXPECT_FALSE(g.lower.on);
  EXPECT_EQ(g.lower.j["custom"], 3);
  EXPECT_FALSE(g.logo.on);  // on, but without a picture
  ASSERT_EQ(g.stingers.size(), 1u);
  EXPECT_EQ(g.stingers[0]["id"], "stg1");
  EXPECT_EQ(g.stingers[0]["name"], "Swoosh");
  EXPECT_EQ(g.stingerId, "stg1");
  EXPECT_EQ(g.tags.size(), 1u);
  EXPECT_TRUE(g.overlays.empty());

  json record = g.toJSON();
  EXPECT_EQ(record.size(), 10u);
  EXPECT_FALSE(record["lower"].contains("custom"));
  Graphics again;
  json raw2 = record;
  raw2["show"] = {{"id", "s1"}};
  again.reloadFromShow(studioWith(raw2), {});
  EXPECT_EQ(again.toJSON(), record);
}

TEST_F(StateFixture, ShowIdentityIsTheIdNotTheName) {
  json raw = {{"show", {{"id", "s1"}}}};
  EXPECT_EQ(Graphics::identity(studioWith(raw, "Morning")), Graphics::identity(studioWith(raw, "Evening")));
  EXPECT_NE(Graphics::identity(studioWith(json::object(), "Morning")), Graphics::identity(studioWith(json::object(), "Evening")));
  EXPECT_NE(Graphics::identity(studioWith(raw, "x")), Graphics::identity(studioWith({{"show", {{"id", "s2"}}}}, "x")));
}

TEST_F(StateFixture, FingerprintsReplaceInvalidText) {
  json a = {{"name", std::string("bad \xff byte")}};
  EXPECT_NE(gfxFingerprint(a).find("bad"), std::string::npos);
  json b = {{"name", "x"}, {"title", "y"}};
  json c = {{"name", "x"}, {"title", "z"}};
  EXPECT_NE(gfxFingerprint(b), gfxFingerprint(c));  // same key count, other content
}

TEST_F(StateFixture, LowerThirdFadesOutOnTheCubicCurve) {
  g.setLower({{"on", true}, {"name", "A"}});
  advanceMs(1000);
  g.setLower({{"on", false}});
  double t0 = g.lower.t0;
  EXPECT_NEAR(Graphics::lowerVisibility(g.lower, t0), 1, 1e-9);
  EXPECT_NEAR(Graphics::lowerVisibility(g.lower, t0 + 450 * (1 - std::cbrt(0.5))), 0.5, 1e-9);
  EXPECT_NEAR(450 * (1 - std::cbrt(0.5)), 92.8, 0.05);
  EXPECT_EQ(Graphics::lowerVisibility(g.lower, t0 + 450), 0);
}

TEST_F(StateFixture, LowerThirdBoxFollowsTheFrame) {
  auto box = g.lowerBox(0, 1920, 1080);
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(box->L, 1);
  EXPECT_DOUBLE_EQ(box->margin, 90);
  EXPECT_EQ(box->spriteW, 1860);
  EXPECT_EQ(box->spriteH, 320);
  EXPECT_DOUBLE_EQ(box->y, 702);
  auto portrait = g.lowerBox(0, 1080, 1920);
  EXPECT_NEAR(portrait->L, 1.35, 1e-9);
  EXPECT_FALSE(g.lowerBox(0, 4, 1080));
}
