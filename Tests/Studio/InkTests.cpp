// Drawing on the picture, against small reference pictures: strokes, dots, the highlighter's
// strength, the fade, and an eraser gesture that undo puts back exactly.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Engine/Sources/Ink.h"
#include "Model/AppSettings.h"
#include "Studio/Ink/InkPaint.h"
#include "Studio/Ink/MonitorInk.h"

namespace {
constexpr int W = 64, H = 36;

QImage painted(const std::vector<InkStrokePtr>& live, double fadeMs = 0, double nowMs = 0) {
  QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  InkPaint::paint(p, W, H, live, {}, false, fadeMs, nowMs);
  return image;
}

InkStrokePtr stroke(std::string tool, std::vector<double> pts, std::optional<double> end = 0) {
  // 180 units of a 1080-high frame: 6 pixels on this 36-high picture.
  return std::make_shared<InkStroke>(InkStroke{std::move(tool), "#ff0000", 180, std::move(pts), end});
}

int alphaAt(const QImage& image, double x, double y) { return qAlpha(image.pixel(int(x * W), int(y * H))); }
}  // namespace

TEST(InkPaint, StrokesDotsHighlighterAndFade) {
  QImage line = painted({stroke("pen", {0.1, 0.5, 0.5, 0.5, 0.9, 0.5})});
  EXPECT_EQ(line.pixel(32, 18), qRgba(255, 0, 0, 255)) << "on the line: the pen's colour, opaque";
  EXPECT_EQ(alphaAt(line, 0.5, 0.1), 0) << "away from it: nothing";
  QImage dot = painted({stroke("pen", {0.5, 0.5})});
  EXPECT_EQ(alphaAt(dot, 0.5, 0.5), 255) << "a click leaves a dot as wide as the pen";
  EXPECT_EQ(alphaAt(dot, 0.7, 0.5), 0);
  QImage hi = painted({stroke("hi", {0.1, 0.5, 0.9, 0.5})});
  EXPECT_NEAR(alphaAt(hi, 0.5, 0.5), 92, 2) << "the highlighter at 36 %";
  struct Row {
    double now;
    int alpha;
  };
  for (Row r : {Row{3000, 255}, Row{3250, 128}, Row{3500, 0}}) {
    QImage faded = painted({stroke("pen", {0.1, 0.5, 0.9, 0.5}, 0.0)}, 3000, r.now);
    EXPECT_NEAR(alphaAt(faded, 0.5, 0.5), r.alpha, 2) << r.now;
  }
  QImage drawing = painted({stroke("pen", {0.1, 0.5, 0.9, 0.5}, std::nullopt)}, 3000, 1e9);
  EXPECT_EQ(alphaAt(drawing, 0.5, 0.5), 255) << "a stroke still being drawn never fades";
}

TEST(MonitorInk, EraserTakesBothOverlappingStrokesAndUndoPutsThemBack) {
  auto& ink = MonitorInk::shared();
  ink.live.clear();
  auto draw = [&](const char* tool, std::vector<QPointF> pts) {
    Ink::setPref({{"tool", tool}, {"size", 1}, {"color", "#ff375f"}});
    ink.begin(pts.front());
    for (size_t i = 1; i < pts.size(); ++i) ink.move(pts[i]);
    ink.end();
  };
  // The eraser tests the stored points, so the lines are drawn through many.
  std::vector<QPointF> across, down;
  for (int i = 1; i <= 9; ++i) across.emplace_back(i / 10.0, 0.5), down.emplace_back(0.5, i / 10.0);
  draw("pen", across);
  draw("pen", down);
  draw("pen", {{0.1, 0.1}, {0.2, 0.1}});
  ASSERT_EQ(ink.live.size(), 3u);
  EXPECT_EQ(ink.targetAt({0.5, 0.5}).target.text(), "live") << "no engine: the live picture";
  QImage before = painted(ink.live);
  size_t steps = Ink::historySize();
  draw("erase", {{0.5, 0.5}});
  EXPECT_EQ(ink.live.size(), 1u) << "both strokes through the point are gone";
  EXPECT_EQ(Ink::historySize(), steps + 1) << "one gesture, one undo step";
  ink.undo();
  ASSERT_EQ(ink.live.size(), 3u);
  EXPECT_EQ(painted(ink.live), before) << "back in their old places and order";
  ink.undo();
  EXPECT_EQ(ink.live.size(), 2u) << "then the newest stroke goes";
  ink.clear();
  EXPECT_TRUE(ink.live.empty());
  ink.undo();
  EXPECT_EQ(ink.live.size(), 2u) << "clearing is undoable";
  ink.live.clear();
  AppSettings::shared().remove({"ui", "ink"});
}
