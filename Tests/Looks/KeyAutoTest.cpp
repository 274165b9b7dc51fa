#include <gtest/gtest.h>

#include <QPainter>

#include "Engine/Looks/KeyAuto.h"

namespace {
QImage framed(int w, int h, QColor edge, QColor middle) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(edge);
  QPainter p(&img);
  p.fillRect(QRect(w / 4, h / 5, w / 2, h), middle);
  return img;
}
}  // namespace

TEST(KeyAuto, PicksTheScreenColourFromTheEdges) {
  auto pick = KeyAuto::pick(framed(640, 360, QColor(0, 177, 64), QColor(200, 150, 120)));
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->color, "#00b140");
  EXPECT_DOUBLE_EQ(pick->sim, 0.2);

  auto blue = KeyAuto::pick(framed(320, 240, QColor(20, 60, 220), QColor(90, 90, 90)));
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->color, "#143cdc");
}

TEST(KeyAuto, GreyEdgesAndEmptyPicturesGiveNothing) {
  EXPECT_FALSE(KeyAuto::pick(framed(640, 360, QColor(128, 128, 128), QColor(0, 177, 64))));
  EXPECT_FALSE(KeyAuto::pick(QImage()));
}

TEST(KeyAuto, ShadedScreensStayWithinTheSimilarityRange) {
  // Edges of two far-apart colours: the screen is the colour most of the edge shows, and the
  // spread of the rest holds the similarity at its upper limit.
  QImage img(320, 180, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) img.setPixelColor(x, y, (y / 10) % 4 == 3 ? QColor(200, 40, 255) : QColor(0, 255, 0));
  auto wild = KeyAuto::pick(img);
  ASSERT_TRUE(wild);
  EXPECT_EQ(wild->color, "#00ff00");
  EXPECT_DOUBLE_EQ(wild->sim, 0.7);

  QImage flat(640, 2, QImage::Format_ARGB32_Premultiplied);  // reduced to 160 x 1: every pixel sampled
  flat.fill(QColor(0, 177, 64));
  auto f = KeyAuto::pick(flat);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->color, "#00b140");
}
