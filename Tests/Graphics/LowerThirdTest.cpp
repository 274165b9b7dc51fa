// The lower-third painter's name-and-title designs on a plain picture: their heights with and
// without a title, their box widths and colours, and the ids and options that paint the same
// picture.
#include <gtest/gtest.h>

#include <QImage>

#include "CanvasFixture.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/LowerThirds/LTDesigns.h"
#include "Graphics/LowerThirds/LowerThirdPainter.h"
#include "Helpers/LocalDate.h"

namespace {
QImage paint(const std::string& design, const json& spec, double alpha = 1) {
  QImage img = CanvasFixture::blank(1000, 300);
  GCanvas c(img);
  c.globalAlpha(alpha);
  LowerThirds::gfxDrawLT(c, design, spec, 10, 250, 1, 900);
  EXPECT_NEAR(c.state().alpha, std::clamp(alpha, 0.0, 1.0), 1e-12);
  return img;
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

// The first column from the right on row y that is painted.
int rightEdge(const QImage& img, int y) {
  for (int x = img.width() - 1; x >= 0; --x)
    if (alphaAt(img, x, y) > 128) return x + 1;
  return -1;
}
}  // namespace

TEST(LowerThirdPainter, ClassicIsACardAsTallAsItsLines) {
  QImage two = paint("classic", {{"name", "Ann Lee"}, {"title", "Host"}});
  EXPECT_EQ(alphaAt(two, 12, 143), 0);  // 106 high: top at 144
  EXPECT_GT(alphaAt(two, 12, 145), 200);
  QColor bar = two.pixelColor(12, 200);
  EXPECT_EQ(bar.name(), "#2f6bff");  // the accent bar
  QImage one = paint("classic", {{"name", "Ann Lee"}});
  EXPECT_EQ(alphaAt(one, 12, 187), 0);  // 62 high: top at 188
  EXPECT_GT(alphaAt(one, 12, 189), 200);
  // The card reaches 60 past the wider line from the bar's right edge.
  QImage probe = CanvasFixture::blank(1, 1);
  GCanvas m(probe);
  double nameW = m.width("Ann Lee", GFonts::css(700, 40, "system-ui, \"SF Pro Display\", \"Helvetica Neue\", Arial, sans-serif"));
  EXPECT_NEAR(rightEdge(one, 240), 10 + 8 + nameW + 60, 1);
}

TEST(LowerThirdPainter, UnknownIdsAndOptionsPaintAsDocumented) {
  json spec = {{"name", "Ann Lee"}, {"title", "Host"}};
  QImage classic = paint("classic", spec);
  for (const char* id : {"foo", "card", "sideline"}) EXPECT_EQ(paint(id, spec), classic) << id;
  EXPECT_EQ(paint("classic", {{"name", "ann lee"}, {"title", "Host"}, {"caps", true}}), paint("classic", {{"name", "ANN LEE"}, {"title", "Host"}}));
  // A scale of 0 or below leaves the size as it is; a large entry alpha is drawn at 1.
  EXPECT_EQ(paint("classic", json{{"name", "Ann Lee"}, {"title", "Host"}, {"scale", -1}}), classic);
  EXPECT_EQ(paint("classic", spec, 1.7), classic);
  EXPECT_EQ(LowerThirds::ltDesignsQEL().size(), 14u);
  EXPECT_EQ(LowerThirds::ltDesignsQEL().back().first, "pill");
  EXPECT_EQ(LowerThirds::ltExtraDesigns().size(), 19u);
}

namespace {
// The first painted row from the top in column x, and whether column x is painted on row y.
int topEdge(const QImage& img, int x) {
  for (int y = 0; y < img.height(); ++y)
    if (alphaAt(img, x, y) > 128) return y;
  return -1;
}
double sansWidth(const std::string& text, double weight, double size, double spacing = 0) {
  QImage probe = CanvasFixture::blank(1, 1);
  GCanvas m(probe);
  m.letterSpacing(spacing);
  m.font(GFonts::css(weight, size, "system-ui, \"SF Pro Display\", \"Helvetica Neue\", Arial, sans-serif"));
  return m.measure(text);
}
}  // namespace

TEST(LowerThirdPainter, NameAndTitleDesignsTakeTheirHeights) {
  // Column 20 is inside every design's first box (the pill's rounded end: its middle, 41);
  // y = 250 is the bottom edge.
  struct Case {
    const char* id;
    int withTitle, without, x = 20;
  } cases[] = {{"news", 106, 64}, {"glass", 100, 66}, {"bold", 110, 70}, {"light", 98, 64}, {"pill", 106, 62, 41}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_NEAR(topEdge(paint(c.id, {{"name", "Ann Lee"}, {"title", "Host"}}), c.x), 250 - c.withTitle, 1);
    EXPECT_NEAR(topEdge(paint(c.id, {{"name", "Ann Lee"}}), c.x), 250 - c.without, 1);
  }
  // News: the name in capitals in an accent box 48 wider than it.
  QImage news = paint("news", {{"name", "ann lee"}});
  EXPECT_EQ(news.pixelColor(12, 240).name(), "#2f6bff");
  EXPECT_NEAR(rightEdge(news, 190), 10 + sansWidth("ANN LEE", 800, 38) + 48, 1);
  // Bold: the title block starts 18 right of the name block.
  QImage bold = paint("bold", {{"name", "Ann"}, {"title", "host"}});
  EXPECT_EQ(alphaAt(bold, 26, 230), 0);
  EXPECT_GT(alphaAt(bold, 30, 230), 200);
  EXPECT_NEAR(rightEdge(bold, 215), 28 + sansWidth("HOST", 700, 24, 1.5) + 40, 1);
}

TEST(LowerThirdPainter, ElegantRuleIsGoldUnlessAColourIsChosen) {
  // The rule: 2 high at top + 72 = 250 - 118 + 72 = 204, from x.
  EXPECT_EQ(paint("elegant", {{"name", "Ann Lee"}, {"title", "Host"}}).pixelColor(12, 204).name(), "#d4b26a");
  EXPECT_EQ(paint("elegant", {{"name", "Ann Lee"}, {"title", "Host"}, {"color", "#2f6bff"}}).pixelColor(12, 204).name(), "#d4b26a");
  EXPECT_EQ(paint("elegant", {{"name", "Ann Lee"}, {"title", "Host"}, {"color", "#e8172c"}}).pixelColor(12, 204).name(), "#e8172c");
  // Minimal draws no box: only shadowed text and its 64 x 4 underline.
  QImage minimal = paint("minimal", {{"name", "Ann Lee"}});
  EXPECT_EQ(minimal.pixelColor(70, 243).name(), "#2f6bff");
  EXPECT_LT(alphaAt(minimal, 80, 243), 30);
}

TEST(LowerThirdPainter, TagLineDesignsSizeByTheirParts) {
  // Corporate: a tag of spaces counts as none (96 high), the field on the accent colour.
  QImage corp = paint("corporate", {{"name", "ann marie lee"}, {"tag", "  "}});
  EXPECT_NEAR(topEdge(corp, 40), 250 - 96, 1);
  EXPECT_EQ(corp.pixelColor(14, 160).name(), "#2f6bff");
  EXPECT_NEAR(topEdge(paint("corporate", {{"name", "Ann"}, {"tag", "Staff"}}), 14), 250 - 118, 1);
  // Executive: 82 high with neither tag nor title, 120 with either.
  EXPECT_NEAR(topEdge(paint("executive", {{"name", "Ann"}}), 12), 250 - 82, 1);
  EXPECT_NEAR(topEdge(paint("executive", {{"name", "Ann"}, {"tag", "Board"}}), 12), 250 - 120, 1);
  // Market: a short name alone keeps the bars 360 wide.
  EXPECT_NEAR(rightEdge(paint("market", {{"name", "Ann"}}), 230), 10 + 360, 1);
  // Newsroom and bulletin stand 166 and 116 high whatever their text.
  EXPECT_NEAR(topEdge(paint("newsroom", {{"name", "Ann"}}), 12), 250 - 166, 1);
  EXPECT_NEAR(topEdge(paint("bulletin", {{"name", "Ann"}}), 100), 250 - 116, 1);
  // Headline: the red block reaches the bottom edge even without a title.
  EXPECT_EQ(paint("headline", {{"name", "Ann"}}).pixelColor(12, 248).name(), "#e8172c");
}

TEST(LowerThirdPainter, ClockAndDateReadForTheUser) {
  struct Case {
    int h, m;
    const char* text;
  } cases[] = {{15, 7, "3:07 PM"}, {0, 5, "12:05 AM"}, {12, 30, "12:30 PM"}, {9, 0, "9:00 AM"}};
  for (const auto& c : cases) EXPECT_EQ(LTDesigns::clockText(c.h, c.m), c.text);
  double noon = 1797508800000.0;  // 17 Dec 2026, 12:00 UTC: the same day in every zone near it
  EXPECT_EQ(LocalDate::format("EEEdMMM", noon, "en_US"), "Thu, Dec 17");
  EXPECT_EQ(LocalDate::format("EEEdMMM", noon, "en_GB"), "Thu, 17 Dec");  // day before month
}
