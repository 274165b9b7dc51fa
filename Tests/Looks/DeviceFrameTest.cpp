#include <gtest/gtest.h>

#include "Engine/Looks/DeviceFrame.h"

TEST(DeviceFrame, BodyRadiusAndBody) {
  EXPECT_DOUBLE_EQ(DeviceFrame::bodyRadius("call", 100), 19);
  EXPECT_DOUBLE_EQ(DeviceFrame::bodyRadius("iphone", 100), 18);
  EXPECT_DOUBLE_EQ(DeviceFrame::bodyRadius("galaxy", 100), 13.5);
  EXPECT_DOUBLE_EQ(DeviceFrame::bodyRadius("iPhone", 100), 13.5);  // kinds are exact words

  struct Case {
    const char* kind;
    double x, y, w, h;
    DeviceFrame::Body want;
  } cases[] = {
      {"iphone", 100, 100, 300, 600, {85, 85, 330, 630, 54}},
      {"call", 100, 100, 300, 600, {85, 59.5, 330, 681, 57}},
      {"call", 100, 100, 600, 300, {59.5, 85, 681, 330, 57}},
      {"galaxy", 0, 0, 200, 200, {-10, -10, 220, 220, 27}},
  };
  for (const auto& c : cases) {
    auto b = DeviceFrame::body(c.kind, c.x, c.y, c.w, c.h);
    EXPECT_NEAR(b.x, c.want.x, 1e-9) << c.kind;
    EXPECT_NEAR(b.y, c.want.y, 1e-9) << c.kind;
    EXPECT_NEAR(b.w, c.want.w, 1e-9) << c.kind;
    EXPECT_NEAR(b.h, c.want.h, 1e-9) << c.kind;
    EXPECT_NEAR(b.r, c.want.r, 1e-9) << c.kind;
  }
}

TEST(DeviceFrame, CanvasLeavesTheScreenClearAndPaintsTheBody) {
  struct Case {
    const char* kind;
    double w, h;
  } cases[] = {{"iphone", 120, 240}, {"call", 240, 120}, {"call", 120, 240}, {"galaxy", 120, 240}};
  for (const auto& c : cases) {
    QImage img = DeviceFrame::picture(c.kind, c.w, c.h);
    QRectF canvas = DeviceFrame::canvas(c.kind, c.w, c.h);
    ASSERT_EQ(img.width(), int(std::ceil(canvas.width()))) << c.kind;
    QRectF screen = DeviceFrame::screenIn(c.kind, c.w, c.h);
    double s = std::min(c.w, c.h);
    EXPECT_DOUBLE_EQ(screen.left(), 0.21 * s + (c.kind == std::string("call") && c.w > c.h ? 0.085 * s : 0));
    // The middle of the screen is transparent, the bezel beside it is opaque, the far corner empty.
    EXPECT_EQ(qAlpha(img.pixel(int(screen.center().x()), int(screen.center().y()))), 0) << c.kind;
    EXPECT_EQ(qAlpha(img.pixel(int(screen.center().x()), int(screen.bottom() + 0.03 * s))), 255) << c.kind;
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0) << c.kind;
    // The shadow falls below the device: under the bottom edge there is more than above the top.
    int bottomShadow = qAlpha(img.pixel(int(screen.center().x()), int(screen.bottom() + 0.1 * s)));
    int topShadow = qAlpha(img.pixel(int(screen.center().x()), int(screen.top() - 0.1 * s)));
    if (c.kind != std::string("call") || c.w > c.h) {
      EXPECT_GT(bottomShadow, topShadow) << c.kind;
    }
  }
}

TEST(DeviceFrame, LandscapeMovesButtonsToTheTop) {
  // Portrait generic phone: buttons on the right edge; landscape: on the top edge.
  QImage portrait = DeviceFrame::picture("galaxy", 100, 200);
  QImage landscape = DeviceFrame::picture("galaxy", 200, 100);
  auto pb = DeviceFrame::body("galaxy", 21, 21, 100, 200);
  auto lb = DeviceFrame::body("galaxy", 21, 21, 200, 100);
  double o = 0.012 * 100;
  // Just outside the body, where only a button sticks out.
  EXPECT_GT(qAlpha(portrait.pixel(int(pb.x + pb.w + o * 0.5), int(pb.y + 0.28 * pb.h))), 200);
  EXPECT_GT(qAlpha(landscape.pixel(int(lb.x + 0.28 * lb.w), int(lb.y - o * 0.5))), 200);
}
