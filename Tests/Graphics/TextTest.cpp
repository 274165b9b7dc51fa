// Fonts resolved from CSS descriptions, and text placed, squeezed, shortened and wrapped.
#include <QFontMetricsF>

#include "CanvasFixture.h"
#include "Graphics/Canvas/GCanvas.h"

using namespace CanvasFixture;

TEST(Fonts, ResolveCssDescriptions) {
  struct Case {
    double weight, size;
    std::string family;
    std::string key, resolved;
    int qtWeight;
  } cases[] = {
      {400, 10, GFonts::kDefaultFamily, std::string("400|80|") + GFonts::kDefaultFamily + "|false", "Inter", 400},
      {650, 20, "'Helvetica Neue'", "650|160|'Helvetica Neue'|false", "Inter", 700},
      {50, 0, "serif", "50|8|serif|false", "Liberation Serif", 100},
      {400, 20, "NoSuchFont, monospace", "400|160|NoSuchFont, monospace|false", "DejaVu Sans Mono", 400},
      {400, 20, "", "400|160||false", "Inter", 400},
      {400, 20, " \"LIBERATION SANS\" ", "400|160| \"LIBERATION SANS\" |false", "Liberation Sans", 400},
      {400, 20.1, "ui-serif", "400|160|ui-serif|false", "Liberation Serif", 400},
      {400, 20.125, "Inter", "400|161|Inter|false", "Inter", 400},
      {600, 32, "Inter", "600|256|Inter|false", "Inter", 600},
  };
  for (const auto& c : cases) {
    GFont f = GFonts::css(c.weight, c.size, c.family);
    EXPECT_EQ(f.key, c.key);
    EXPECT_EQ(GFonts::family(f), c.resolved) << c.family;
    EXPECT_EQ(f.qt.weight(), c.qtWeight) << c.key;
  }
  EXPECT_TRUE(GFonts::css(400, 20, "Inter", true).qt.italic());
}

TEST(Fonts, WidthsScaleWithTheSize) {
  QImage img = blank(4, 4);
  GCanvas c(img);
  double w10 = c.width("Scale me evenly", GFonts::css(400, 10, "Inter"));
  double w40 = c.width("Scale me evenly", GFonts::css(400, 40, "Inter"));
  EXPECT_NEAR(w40 / w10, 4, 0.02);
  EXPECT_EQ(c.width("", GFonts::css(400, 40, "Inter")), 0);
}

namespace {
QRect drawn(const std::string& align, const std::string& baseline, const std::string& text = "H") {
  QImage img = blank(300, 200);
  {
    GCanvas c(img);
    c.font(GFonts::css(400, 60, "Inter"));
    c.textAlign(align);
    c.textBaseline(baseline);
    c.fillText(text, 150, 100);
  }
  return ink(img);
}
}  // namespace

TEST(Text, LandsOnItsAlignmentAndBaseline) {
  GFont font = GFonts::css(400, 60, "Inter");
  QImage img = blank(4, 4);
  GCanvas c(img);
  double w = c.width("H", font);
  QFontMetricsF m(font.qt, &img);
  QRect start = drawn("start", "alphabetic");
  EXPECT_NEAR(start.bottom() + 1, 100, 1);  // "H" sits on the baseline
  for (const char* name : {"left", "nonsense"}) EXPECT_EQ(drawn(name, "alphabetic").left(), start.left()) << name;
  EXPECT_NEAR(drawn("center", "alphabetic").left(), start.left() - w / 2, 1);
  EXPECT_NEAR(drawn("end", "alphabetic").left(), start.left() - w, 1);
  EXPECT_NEAR(drawn("right", "alphabetic").left(), start.left() - w, 1);
  EXPECT_NEAR(drawn("start", "top").top(), 100 + m.ascent() - m.capHeight(), 1);
  EXPECT_NEAR(drawn("start", "hanging").top(), 100 + m.ascent() - m.capHeight(), 1);
  EXPECT_NEAR(drawn("start", "middle").bottom() + 1, 100 + (m.ascent() - m.descent()) / 2, 1);
  EXPECT_NEAR(drawn("start", "bottom").bottom() + 1, 100 - m.descent(), 1);
}

TEST(Text, SqueezesIntoAMaximumWidthOnly) {
  GFont font = GFonts::css(400, 40, "Inter");
  auto draw = [&](std::optional<double> maxWidth, const std::string& colour = "#000") {
    QImage img = blank(400, 100);
    {
      GCanvas c(img);
      c.font(font);
      c.fillStyle(colour);
      c.shadowColor("#000");
      c.shadowBlur(4);
      c.fillText("HHHH", 10, 60, maxWidth);
    }
    return ink(img, 200);
  };
  QImage scratch = blank(4, 4);
  GCanvas measure(scratch);
  double advance = measure.width("HHHH", font);
  QRect full = draw(std::nullopt);
  QRect half = draw(advance / 2);
  EXPECT_NEAR(half.width(), full.width() / 2.0, 2);
  EXPECT_EQ(half.height(), full.height());
  EXPECT_EQ(draw(0.0), full);
  EXPECT_TRUE(draw(std::nullopt, "rgba(0,0,0,0)").isEmpty());  // no text, no shadow
}

TEST(Text, FitTextShortensOnWholeCharacters) {
  QImage img = blank(4, 4);
  GCanvas c(img);
  GFont font = GFonts::css(400, 20, "Inter");
  double full = c.width("Hello world", font);
  EXPECT_EQ(c.fitText("Hello world", font, full), "Hello world");
  EXPECT_EQ(c.fitText("Hello world", font, c.width("Hello \u2026", font) + 0.01), "Hello \u2026");
  EXPECT_EQ(c.fitText("Hello world", font, 1), "H\u2026");
  EXPECT_EQ(c.fitText("", font, 0), "");
  EXPECT_EQ(c.fitText("e\u0301te\u0301", font, 1), "e\u0301\u2026");  // an accent stays with its letter
}

TEST(Text, WrapKeepsParagraphsAndWords) {
  QImage img = blank(4, 4);
  GCanvas c(img);
  c.font(GFonts::css(400, 20, "Inter"));
  double one = std::max(c.measure("one"), c.measure("three")) + 1;
  EXPECT_EQ(gfxWrap(c, "one two\n\nthree", one), (std::vector<std::string>{"one", "two", "", "three"}));
  EXPECT_EQ(gfxWrap(c, "one two", 10000), (std::vector<std::string>{"one two"}));
  EXPECT_EQ(gfxWrap(c, "extraordinarily", 5), (std::vector<std::string>{"extraordinarily"}));
}

TEST(Text, LetterSpacingWidensAndCachesApart) {
  QImage img = blank(4, 4);
  GCanvas c(img);
  c.font(GFonts::css(400, 20, "Inter"));
  double plain = c.measure("spacing");
  c.letterSpacing(2);
  double spaced = c.measure("spacing");
  EXPECT_NEAR(spaced - plain, 2 * 7, 0.5);
  EXPECT_EQ(c.cachedLines(), 2u);
}

TEST(Text, WidthMemoKeysByFontAndStartsOver) {
  QImage img = blank(4, 4);
  GCanvas c(img);
  GFont a = GFonts::css(400, 20, "Inter"), b = GFonts::css(700, 20, "Inter");
  EXPECT_NEAR(gfxTextWidth("memo", a), c.width("memo", a), 0.01);
  EXPECT_GT(gfxTextWidth("memo", b), gfxTextWidth("memo", a));
  for (int i = 0; GTextWidths::size() <= GTextWidths::kMax; ++i) gfxTextWidth(std::to_string(i), a);
  EXPECT_EQ(GTextWidths::size(), GTextWidths::kMax + 1);
  gfxTextWidth("one more", a);
  EXPECT_EQ(GTextWidths::size(), 1u);
}
