// Setting the side panel's text: pages that end at sentences, sub lines that split at " · "
// and shrink or cut, and plain greedy wrapping.
#include <gtest/gtest.h>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Side/SideText.h"

using namespace SideText;

TEST(SideText, PagesEndAtTheLatestSentenceAfterSixtyPerCent) {
  // Twelve one-word lines, eight a page: a sentence end on line 6 (index 5) ends page one there
  // unless line 7 or 8 ends one later; none at all keeps eight.
  struct Case {
    std::vector<int> ends;  // lines whose word ends a sentence
    size_t firstPage;
  } cases[] = {{{5}, 6}, {{5, 6}, 7}, {{}, 8}, {{3}, 8}, {{7}, 8}};
  for (const auto& c : cases) {
    std::vector<std::string> words;
    Lines lines;
    for (int i = 0; i < 12; ++i) {
      bool end = std::find(c.ends.begin(), c.ends.end(), i) != c.ends.end();
      words.push_back(end ? "end." : "word");
      lines.push_back({i});
    }
    auto pages = paginate(lines, words, 8);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].size(), c.firstPage);
    size_t total = 0;
    for (const auto& p : pages) total += p.size();
    EXPECT_EQ(total, 12u);
  }
}

TEST(SideText, SubLinesSplitAtTheDotAndShrink) {
  GFont f26 = GFonts::css(600, 26, kSans);
  std::string a = "John 3:16", b = "King James", c = "Read by Ann Marie";
  double two = gfxTextWidth(a + " \u00b7 " + b, f26), all = gfxTextWidth(a + " \u00b7 " + b + " \u00b7 " + c, f26);
  double maxW = (two + all) / 2;
  auto s = fitSubLines(a + " \u00b7 " + b + " \u00b7 " + c, 26, maxW);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].first, a + " \u00b7 " + b);
  EXPECT_EQ(s.lines[1].first, c);
  EXPECT_EQ(s.lines[1].second.key.substr(0, 8), "600|128|");  // 16.12 px
  EXPECT_NEAR(s.dy, 0.9 * 16.12 + 16.12 + 6, 1e-9);
  auto one = fitSubLines("Short", 26, 1000);
  EXPECT_EQ(one.lines.size(), 1u);
  EXPECT_EQ(one.dy, 0);
  // One word too wide even at the smallest size is cut with an ellipsis, never below 4 characters.
  auto cut = shrink("Supercalifragilistic", 26, 60);
  EXPECT_EQ(cut.first.substr(cut.first.size() - 3), "\u2026");
  EXPECT_LE(gfxTextWidth(cut.first, cut.second), 60);
  auto tiny = shrink("Supercalifragilistic", 26, 1);
  EXPECT_LE(QString::fromStdString(tiny.first).size(), 4);
}

TEST(SideText, WrapWordsIgnoresRepeatedSpaces) {
  GFont f = GFonts::css(400, 20, kSans);
  auto lines = wrapWords("Hello  there", f, 1000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Hello there");
  double w = gfxTextWidth("Hello", f);
  EXPECT_EQ(wrapWords("Hello there friend", f, w + 1).size(), 3u);
  // A word wider than the column stands alone on its line.
  auto l = wrap({"a", "Enormouslylongword", "b"}, f, 30);
  EXPECT_EQ(l.size(), 3u);
}
