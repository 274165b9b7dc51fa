// Colour texts, alpha rewriting, the memo and gradient stops.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Canvas/GColor.h"
#include "Graphics/Canvas/GGradient.h"

namespace {
void expectColor(const GColor& c, double r, double g, double b, double a, const std::string& text) {
  EXPECT_NEAR(c.r, r, 1e-9) << text;
  EXPECT_NEAR(c.g, g, 1e-9) << text;
  EXPECT_NEAR(c.b, b, 1e-9) << text;
  EXPECT_NEAR(c.a, a, 1e-9) << text;
}
}  // namespace

TEST(Color, ParsesTheTextsDesignsWrite) {
  struct Case {
    std::string text;
    double r, g, b, a;
  } cases[] = {
      {"#FFF", 1, 1, 1, 1},
      {" #fff ", 1, 1, 1, 1},
      {"#ffffff", 1, 1, 1, 1},
      {"#1234", 0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 0x44 / 255.0},
      {"#12345", 0, 0, 0, 1},
      {"#1234567", 0x23 / 255.0, 0x45 / 255.0, 0x67 / 255.0, 1},
      {"#123456789", 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 0x78 / 255.0},
      {"#zzz", 0, 0, 0, 1},
      {"#", 0, 0, 0, 1},
      {"rgba(255,255,255,.1)", 1, 1, 1, 0.1},
      {"rgb(255 0 0 / 0.5)", 1, 0, 0, 0.5},
      {"rgb(255,0)", 0, 0, 0, 1},
      {"rgb(10,20,30,x,0.5)", 10 / 255.0, 20 / 255.0, 30 / 255.0, 0.5},
      {"rgb(10,nan,20,inf,30)", 10 / 255.0, 20 / 255.0, 30 / 255.0, 1},
      {"rgb(100%,0,0)", 100 / 255.0, 0, 0, 1},
      {"rgb(1,2,3", 1 / 255.0, 2 / 255.0, 3 / 255.0, 1},
      {"TransParent", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      {" \t", 0, 0, 0, 0},
      {"White", 1, 1, 1, 1},
      {"red", 1, 0, 0, 1},
      {"black", 0, 0, 0, 1},
      {"blue", 0, 0, 0, 1},
      {"navy", 0, 0, 0, 1},
  };
  for (const auto& c : cases) expectColor(gfxColor(c.text), c.r, c.g, c.b, c.a, c.text);
}

TEST(Color, MixRewritesTheAlpha) {
  EXPECT_EQ(gfxMix("#ff8000", 0.5), "rgba(255,128,0,0.5)");
  EXPECT_EQ(gfxMix("", 0.3), "rgba(0,0,0,0.3)");
  EXPECT_EQ(gfxMix("rgba(255,255,255,.5)", 1), "rgba(255,255,255,1.0)");
  EXPECT_EQ(gfxMix("#2f6bff", 0.35), "rgba(47,107,255,0.35)");
}

TEST(Color, MemoStartsOverWhenFull) {
  for (int i = 0; GColorMemo::size() < GColorMemo::kMax; ++i) gfxColor("#" + std::to_string(100000 + i));
  EXPECT_EQ(GColorMemo::size(), GColorMemo::kMax);
  gfxColor("rgb(1,2,3) a new text");
  EXPECT_EQ(GColorMemo::size(), 1u);
}

TEST(Gradient, StopsAreClampedAndNeedOneToPaint) {
  GGradient g(GGradient::Linear{0, 0, 10, 0});
  EXPECT_EQ(g.gradient(), nullptr);
  g.addColorStop(1.7, "#fff");
  g.addColorStop(-0.2, "#fff");
  g.addColorStop(std::nan(""), "#000");
  ASSERT_EQ(g.stops().size(), 3u);
  EXPECT_EQ(g.stops()[0].first, 1);
  EXPECT_EQ(g.stops()[1].first, 0);
  EXPECT_EQ(g.stops()[2].first, 1);
  const QGradient* q = g.gradient();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->spread(), QGradient::PadSpread);
  EXPECT_EQ(q->stops().size(), 3);
}
