// The cut probe's reading of its switch and of the program picture's colour.
#include <gtest/gtest.h>

#include "Engine/CutProbe.h"

TEST(CutProbe, ReadsItsSwitch) {
  struct Case {
    std::vector<std::string> args;
    std::optional<double> at;
    std::vector<std::string> scenes;
  };
  const Case cases[] = {
      {{"vl", "--cut-probe", "6", "A", "B"}, 6, {"A", "B"}},
      {{"vl", "--cut-probe", "3", "X"}, 3, {"X"}},
      {{"vl", "--cut-probe", "1"}, 1, {}},
      {{"vl", "--cut-probe", "5", "A", "B", "--view", "streamer"}, 5, {"A", "B"}},
      {{"vl", "--cut-probe", "soon", "A"}, std::nullopt, {}},
      {{"vl", "--cut-probe"}, std::nullopt, {}},
      {{"vl", "--view", "studio"}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    auto p = CutProbe::plan(c.args);
    ASSERT_EQ(p.has_value(), c.at.has_value()) << c.args.size();
    if (!p) continue;
    EXPECT_DOUBLE_EQ(p->at, *c.at);
    EXPECT_EQ(p->scenes, c.scenes);
  }
}

TEST(CutProbe, ColourOfThePicture) {
  struct Case {
    uint8_t b, g, r;
    const char* text;
  };
  const Case cases[] = {{0, 0, 0, "luma=0 rgb=0,0,0"}, {255, 255, 255, "luma=255 rgb=255,255,255"},
                        {0, 0, 255, "luma=76 rgb=255,0,0"}};
  for (const Case& c : cases) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 144; ++i) px.insert(px.end(), {c.b, c.g, c.r, 255});
    EXPECT_EQ(CutProbe::colourText(px), c.text);
  }
}
