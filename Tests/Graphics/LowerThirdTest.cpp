// The lower-third painter's classic design on a plain picture: its height with and without a
// title, its card width, and the ids and options that paint the same picture.
#include <gtest/gtest.h>

#include <QImage>

#include "CanvasFixture.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/LowerThirds/LowerThirdPainter.h"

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
  for (const char* id : {"foo", "card", "sideline", "pill"}) EXPECT_EQ(paint(id, spec), classic) << id;
  EXPECT_EQ(paint("classic", {{"name", "ann lee"}, {"title", "Host"}, {"caps", true}}), paint("classic", {{"name", "ANN LEE"}, {"title", "Host"}}));
  // A scale of 0 or below leaves the size as it is; a large entry alpha is drawn at 1.
  EXPECT_EQ(paint("classic", json{{"name", "Ann Lee"}, {"title", "Host"}, {"scale", -1}}), classic);
  EXPECT_EQ(paint("classic", spec, 1.7), classic);
  EXPECT_EQ(LowerThirds::ltDesignsQEL().size(), 14u);
  EXPECT_EQ(LowerThirds::ltDesignsQEL().back().first, "pill");
  EXPECT_EQ(LowerThirds::ltExtraDesigns().size(), 19u);
}
