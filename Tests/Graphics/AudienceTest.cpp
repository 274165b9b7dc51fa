// Captions, the viewer badge, the comment card and the replay plate at 1920 x 1080 (and the
// caption box at 4K) on a fake clock, and the comment wrapping by characters.
#include <QLocale>

#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"
#include "LayerFixture.h"

namespace {
json captionStyle(json extra = json::object()) { return gfxMerged({{"show", true}, {"size", 46}, {"pos", "bottom"}}, extra); }
}  // namespace

TEST_F(LayerFixture, CaptionBoxSitsSeventyAboveTheBottomAndFades) {
  g.setCaption("Hello there", captionStyle());
  auto px = frame();
  // One line: 82.8 high, top at 927.2; 70 clear below it.
  EXPECT_EQ(at(px, 960, 925)[3], 0);
  EXPECT_GT(at(px, 960, 929)[3], 150);
  EXPECT_GT(at(px, 960, 1008)[3], 150);
  EXPECT_EQ(at(px, 960, 1012)[3], 0);
  int left = edge(px, 0, 1, 960, true), right = edge(px, 1919, -1, 960, true);
  EXPECT_NEAR((left + right) / 2.0, 960, 2);
  struct Case {
    double age;
    int alpha;
  } fades[] = {{5999, 184}, {6300, 92}, {6600, 0}};
  for (const auto& c : fades) {
    setMs(10000 + c.age);
    EXPECT_NEAR(at(frame(), 960, 940)[3], c.alpha, 3) << c.age;
  }
  // The style's show switch hides at once and keeps the lines.
  setMs(10000);
  g.setCaption(std::nullopt, captionStyle({{"show", false}}));
  EXPECT_EQ(at(frame(), 960, 940)[3], 0);
  g.setCaption(std::nullopt, captionStyle({{"pos", "top"}}));
  px = frame();
  EXPECT_GT(at(px, 960, 62)[3], 150);
  EXPECT_EQ(at(px, 960, 58)[3], 0);
}

TEST_F(LayerFixture, CaptionSizesOutOfRangeReadAs46AndFourKDoubles) {
  for (json size : {json(0), json(5), json(500), json(NAN), json("big")}) EXPECT_EQ(Graphics::captionSize({{"size", size}}), 46) << size;
  EXPECT_EQ(Graphics::captionSize({{"size", 60}}), 60);
  g.setCaption("Hello there", captionStyle());
  auto px = frame(3840, 2160);
  EXPECT_EQ(at(px, 1920, 1852)[3], 0);  // top at 1854.4
  EXPECT_GT(at(px, 1920, 1857)[3], 150);
  EXPECT_EQ(at(px, 1920, 2024)[3], 0);  // 140 clear below
}

TEST_F(LayerFixture, ViewerBadgeStandsInTheTopRightCorner) {
  g.setViewerBadge(true, std::nullopt);
  EXPECT_EQ(at(frame(), 1870, 60)[3], 0);
  g.setViewerBadge(true, 0);
  EXPECT_EQ(Graphics::viewerText(0), "0 watching");
  EXPECT_EQ(Graphics::viewerText(1200), QLocale().toString(1200).toStdString() + " watching");
  auto px = frame();
  EXPECT_EQ(edge(px, 1919, -1, 60, true), 1879);  // 40 from the right edge
  EXPECT_EQ(at(px, 1800, 34)[3], 0);
  EXPECT_GT(at(px, 1800, 38)[3], 150);
  EXPECT_EQ(at(px, 1800, 86)[3], 0);  // 48 high
  int left = edge(px, 1000, 1, 60, true);
  // The red dot is centred 26 from the badge's left edge.
  auto dot = at(px, left + 26, 60);
  EXPECT_GT(dot[2], 200);
  EXPECT_LT(dot[1], 90);
}

TEST_F(LayerFixture, CommentCardFadesInItsColumn) {
  g.showComment("", "Great service");
  EXPECT_EQ(Dictionary::str(g.comment.j, "author"), "Viewer");
  setMs(10150);
  auto px = frame();
  EXPECT_NEAR(at(px, 960, 609)[3], 83, 3);  // 0.65 at half way
  setMs(10300);
  px = frame();
  // Top edge at 605, author and one line 138 high, centred in the column from 346, 1229 wide.
  EXPECT_EQ(at(px, 960, 603)[3], 0);
  EXPECT_NEAR(at(px, 960, 607)[3], 166, 2);
  EXPECT_NEAR(at(px, 960, 741)[3], 166, 2);
  EXPECT_EQ(at(px, 960, 745)[3], 0);
  int left = edge(px, 0, 1, 620, true), right = edge(px, 1919, -1, 620, true);
  EXPECT_NEAR((left + right) / 2.0, 346 + 1229 / 2.0, 1.5);
  g.hideComment();
  setMs(10450);
  EXPECT_NEAR(at(frame(), 960, 609)[3], 83, 3);
  setMs(10600);
  EXPECT_EQ(at(frame(), 960, 609)[3], 0);
}

TEST(CommentWrap, WrapsByCharactersAndCutsTheFourthLine) {
  std::string word60(60, 'w');
  auto longWord = Graphics::wrapComment("a " + word60 + " b", 44, 4);
  EXPECT_EQ(longWord, (std::vector<std::string>{"a", word60, "b"}));
  std::string many;
  for (int i = 0; i < 60; ++i) many += "word" + std::to_string(i % 10) + " ";
  auto lines = Graphics::wrapComment(many, 44, 4);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Text::length(lines[3]), 42u);  // a line of 41 still gets its "…"
  EXPECT_EQ(lines[3].substr(lines[3].size() - 3), "\u2026");
  std::string word43(43, 'y');
  lines = Graphics::wrapComment(word43 + " " + word43 + " " + word43 + " " + word43 + " " + word43, 44, 4);
  EXPECT_EQ(lines[3], std::string(43, 'y') + "\u2026");
  // Characters are graphemes: a flag or an accented letter counts once.
  std::string flags;
  for (int i = 0; i < 10; ++i) flags += "\U0001F1F8\U0001F1EA\U0001F1F8\U0001F1EA ";
  EXPECT_EQ(Graphics::wrapComment(flags, 14, 4).front(), "\U0001F1F8\U0001F1EA\U0001F1F8\U0001F1EA \U0001F1F8\U0001F1EA\U0001F1F8\U0001F1EA \U0001F1F8\U0001F1EA\U0001F1F8\U0001F1EA \U0001F1F8\U0001F1EA\U0001F1F8\U0001F1EA \U0001F1F8\U0001F1EA\U0001F1F8\U0001F1EA");
  EXPECT_TRUE(Graphics::wrapComment(" \t\n", 44, 4).empty());
}

TEST_F(LayerFixture, ReplayPlateCoversItsCorner) {
  g.replayPlaying = [] { return true; };
  g.layer(Graphics::Layer::replay) = [this](const Graphics::Frame& f) { g.replayBadge(f); };
  auto px = frame();
  EXPECT_EQ(edge(px, 1500, 1, 100, true), 1660);
  EXPECT_EQ(edge(px, 1919, -1, 100, true), 1869);
  EXPECT_EQ(at(px, 1700, 48)[3], 0);
  EXPECT_GT(at(px, 1700, 52)[3], 200);
  EXPECT_EQ(at(px, 1700, 107)[3], 0);
  auto bar = at(px, 1664, 100);
  EXPECT_GT(bar[2], 240);  // red accent bar
  EXPECT_LT(bar[1], 80);
  px = frame(1280, 720);
  EXPECT_EQ(g.sprites.surface("replay")->width(), 140);
  EXPECT_EQ(g.sprites.surface("replay")->height(), 38);
}

TEST_F(LayerFixture, RevealBarSitsAtThreeQuartersDown) {
  g.setGfx("side", {{"style", "reveal"}, {"text", "For God so loved the world"}, {"sub", "John 3:16"}, {"on", true}});
  setMs(11000);
  auto px = frame();
  // The bar: 4 high around y 799, from x 110, in the scripture accent.
  auto bar = at(px, 115, 799);
  EXPECT_TRUE(GpuFixture::near(bar, {0x6a, 0xb2, 0xd4, 255}, 3)) << GpuFixture::text(bar);
  EXPECT_EQ(at(px, 105, 799)[3], 0);
  EXPECT_EQ(at(px, 115, 794)[3] < 255, true);
  EXPECT_EQ(at(px, 960, 300)[3], 0);  // nothing above the text block
}
