#include <gtest/gtest.h>

#include "Engine/Looks/LayerLook.h"
#include "Engine/Looks/Looks.h"

namespace {
using V4 = std::array<float, 4>;
V4 v4(const float (&lane)[4]) { return {lane[0], lane[1], lane[2], lane[3]}; }
}  // namespace

TEST(LayerLook, PictureSettings) {
  struct Case {
    json look;
    V4 look0, look1;
    float lowLight;
  } cases[] = {
      {json::object(), {1, 0, 1, 0}, {1, 1, 1, 0}, 0},  // every key 0: the look stays off
      {{{"e", 0}, {"s", 0}}, {1, 0, 1, 0}, {1, 1, 1, 0}, 0},
      {{{"ll", 150}}, {1, 0, 1, 0}, {1, 1, 1, 1}, 1},
      {{{"sh", -20}}, {1, 0, 1, 0}, {1, 1, 1, 1}, 0},
      {{{"sh", 50}}, {1, 0, 1, 0.35f}, {1, 1, 1, 1}, 0},
      {{{"s", -100}}, {1, 0, 0, 0}, {1, 1, 1, 1}, 0},
      {{{"s", -150}}, {1, 0, 0, 0}, {1, 1, 1, 1}, 0},
      {{{"e", 50}, {"c", 100}, {"b", 25}}, {4, -0.4f, 1, 0}, {1, 1, 1, 1}, 0},
      {{{"w", 220}}, {1, 0, 1, 0}, {2, 1, 0, 1}, 0},
      {{{"t", 260}}, {1, 0, 1, 0}, {1.5f, 0, 1.5f, 1}, 0},
      {{{"e", "50"}}, {2, 0, 1, 0}, {1, 1, 1, 1}, 0},  // numeric text counts
  };
  for (const auto& c : cases) {
    LayerU u;
    LayerLook::setLook(u, c.look);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(u.look0[i], c.look0[i], 1e-5) << c.look.dump() << " look0[" << i << "]";
      EXPECT_NEAR(u.look1[i], c.look1[i], 1e-5) << c.look.dump() << " look1[" << i << "]";
    }
    EXPECT_NEAR(u.key7[2], c.lowLight, 1e-6) << c.look.dump();
  }
}

TEST(LayerLook, KeyDefaultsAndOff) {
  LayerU off;
  LayerLook::setKey(off, {{"on", false}, {"color", "#ff0000"}, {"mode", "person"}}, 1920, 1080);
  EXPECT_EQ(v4(off.key0), V4{});
  EXPECT_EQ(v4(off.key6), V4{});

  LayerU u;
  LayerLook::setKey(u, {{"on", true}}, 1920, 1080);
  EXPECT_NEAR(u.key0[0], 0, 1e-6);
  EXPECT_NEAR(u.key0[1], 177 / 255.0, 1e-6);
  EXPECT_NEAR(u.key0[2], 64 / 255.0, 1e-6);
  EXPECT_EQ(u.key0[3], 1);
  EXPECT_NEAR(u.key1[0], 0.2, 1e-6);
  EXPECT_NEAR(u.key1[1], 0.08, 1e-6);
  EXPECT_NEAR(u.key1[2], 0.1, 1e-6);
  EXPECT_EQ(u.key1[3], 0);
  EXPECT_NEAR(u.bgc[0], 128 / 255.0, 1e-6);
  EXPECT_EQ(u.bgc[3], 0);
  EXPECT_NEAR(u.key6[0], 1 / 120.0, 1e-7);
  EXPECT_NEAR(u.key6[1], 8 * 1920.0 / (960 * 1080), 1e-6);
}

TEST(LayerLook, KeyWithoutBackgroundIgnoresMatchAndWrap) {
  LayerU u;
  LayerLook::setKey(u, {{"on", true}, {"matchBg", true}, {"match", 0.7}, {"wrap", 0.5}, {"shadow", 0.3}}, 100, 100);
  EXPECT_EQ(u.key2[3], 0);
  EXPECT_EQ(u.bgc[3], 0);
  EXPECT_EQ(u.key5[2], 0);
  EXPECT_NEAR(u.key5[3], 0.3, 1e-6);

  LayerU bg;
  LayerLook::setKey(bg, {{"on", true}, {"bgColor", "#102030"}, {"match", 0.7}, {"wrap", 0.5}}, 100, 100);
  EXPECT_EQ(bg.key2[3], 1);
  EXPECT_NEAR(bg.bgc[3], 0.7, 1e-6);
  EXPECT_NEAR(bg.key5[2], 0.5, 1e-6);
  EXPECT_NEAR(bg.bgc[2], 0x30 / 255.0, 1e-6);

  LayerU noTint;
  LayerLook::setKey(noTint, {{"on", true}, {"bgColor", "#102030"}, {"matchBg", false}}, 100, 100);
  EXPECT_EQ(noTint.key2[3], 0);
}

TEST(LayerLook, KeyShrinkGarbageAndModes) {
  LayerU u;
  LayerLook::setKey(u, {{"on", true},
            {"shrink", 2},
            {"view", true},
            {"garb", {{"l", 10}, {"t", 5}, {"r", 20}, {"b", 0}}},
            {"mode", "person"},
            {"both", true}},
           1920, 1080);
  EXPECT_EQ(u.key1[3], 1);
  EXPECT_NEAR(u.key5[0], 0.0020833, 1e-6);
  EXPECT_NEAR(u.key5[1], 0.0037037, 1e-6);
  EXPECT_EQ(u.key2[2], 1);
  EXPECT_NEAR(u.garb[0], 0.1, 1e-6);
  EXPECT_NEAR(u.garb[2], 0.2, 1e-6);
  EXPECT_TRUE(LayerLook::personMode(u));
  EXPECT_TRUE(LayerLook::onlyPeople(u));

  LayerU neg;
  LayerLook::setKey(neg, {{"on", true}, {"shrink", -3}, {"sim", "nan"}}, 100, 0);
  EXPECT_EQ(neg.key1[3], 0);
  EXPECT_EQ(neg.key5[0], 0);
  EXPECT_NEAR(neg.key1[0], 0.2, 1e-6);  // a non-finite similarity falls back to the default
}

TEST(LayerLook, GradeFromRaw) {
  LayerU none;
  LayerLook::setGrade(none, json::object());
  EXPECT_EQ(none.grade0[0], 0);
  EXPECT_EQ(v4(none.grade1), (V4{0, 0, 1, 0}));

  LayerU mono;
  LayerLook::setGrade(mono, {{"grade", Looks::grade("mono")}});
  EXPECT_EQ(v4(mono.grade0), (V4{1, 0, 0, -1}));
  EXPECT_NEAR(mono.grade1[0], 0.15, 1e-6);

  LayerU partial;
  LayerLook::setGrade(partial, {{"grade", {{"w", 0.5}}}});
  EXPECT_EQ(partial.grade0[0], 1);  // no "amount": full strength
  EXPECT_EQ(partial.grade1[2], 1);  // no "gamma": neutral

  LayerU zero;
  LayerLook::setGrade(zero, {{"grade", {{"amount", 0}, {"s", -1}}}});
  EXPECT_EQ(zero.grade0[0], 0);
}
