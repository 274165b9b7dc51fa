#include <gtest/gtest.h>

#include "Engine/Looks/CleanPlates.h"
#include "Engine/Looks/LayerKeyTextures.h"
#include "Engine/Looks/LayerLook.h"
#include "Engine/Looks/PersonMask.h"
#include "Engine/Looks/PlateDecoder.h"
#include "GpuPictures.h"
#include "Platform/Vision/MarkerSegmenter.h"
#include "Support/TestSupport.h"

using namespace GpuPictures;

namespace {
const QColor kGreen(0, 177, 64), kSkin(224, 172, 105);

// Left half green screen, right half a skin tone.
QImage greenScreen(int w, int h, QColor right = kSkin) {
  QImage img = solid(w, h, kGreen);
  QPainter(&img).fillRect(QRect(w / 2, 0, w - w / 2, h), right);
  return img;
}

// Draws a full-frame keyed layer onto a transparent target and reads it back.
QImage keyed(Compositor& comp, GpuTexture& pic, const json& key, const std::string& src = "cam") {
  auto target = GpuTexture::make(comp.W, comp.H);
  clear(comp, *target, Qt::transparent);
  LayerU u = layer(0, 0, float(comp.W), float(comp.H), comp.W, comp.H);
  LayerLook::setKey(u, key, pic.width(), pic.height());
  KeyTextures t = LayerKeyTextures::fill(u, comp, src, pic, key);
  drawLayer(comp, *target, u, pic, t.mask.get(), t.room.get(), t.plate.get());
  return comp.image(*target);
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }
}  // namespace

TEST(KeyGpu, DefaultChromaKeyRemovesTheGreenAndKeepsSkin) {
  REQUIRE_GPU();
  auto comp = Compositor::make(64, 36);
  ASSERT_TRUE(comp);
  auto pic = texture(greenScreen(64, 36));
  QImage out = keyed(*comp, *pic, {{"on", true}});
  EXPECT_LT(alphaAt(out, 10, 18), 0.05 * 255);
  EXPECT_GT(alphaAt(out, 54, 18), 0.95 * 255);
  // Key off: nothing is keyed.
  EXPECT_EQ(alphaAt(keyed(*comp, *pic, {{"on", false}}), 10, 18), 255);
  // A garbage matte removes the right fifth whatever its colour.
  QImage garb = keyed(*comp, *pic, {{"on", true}, {"garb", {{"r", 20}}}});
  EXPECT_EQ(alphaAt(garb, 62, 18), 0);
  EXPECT_GT(alphaAt(garb, 45, 18), 242);
}

TEST(KeyGpu, CleanPlateKeysEachPixelByThePlate) {
  REQUIRE_GPU();
  auto comp = Compositor::make(64, 36);
  ASSERT_TRUE(comp);
  // The set is red on the left and green on the right; a person (blue) stands on the right.
  QImage set = solid(64, 36, QColor(200, 30, 30));
  QPainter(&set).fillRect(QRect(32, 0, 32, 36), kGreen);
  QImage live = set;
  QPainter(&live).fillRect(QRect(44, 10, 8, 16), QColor(30, 40, 220));
  std::string data = PlateDecoder::encodeJpeg(set, 95);
  json key = {{"on", true}, {"plate", "p1"}, {"plateData", data}};
  auto pic = texture(live);
  QImage first = keyed(*comp, *pic, key);  // the plate decodes off the main thread: colour key only
  EXPECT_GT(alphaAt(first, 10, 18), 242);
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    CleanPlates::shared().settle(1);
    return CleanPlates::shared().plate(key) != nullptr;
  }));
  QImage out = keyed(*comp, *pic, key);
  EXPECT_LT(alphaAt(out, 10, 18), 13);  // red set removed by the plate
  EXPECT_LT(alphaAt(out, 38, 4), 13);
  EXPECT_GT(alphaAt(out, 48, 18), 242);  // the person stays
  json off = key;
  off["usePlate"] = false;
  EXPECT_GT(alphaAt(keyed(*comp, *pic, off), 10, 18), 242);
}

TEST(KeyGpu, PersonModeWaitsForAMaskThenKeysByIt) {
  REQUIRE_GPU();
  auto comp = Compositor::make(64, 36);
  ASSERT_TRUE(comp);
  QImage img = solid(64, 36, QColor(90, 110, 120));
  QPainter(&img).fillRect(QRect(24, 6, 16, 30), QColor(255, 0, 255));
  auto pic = texture(img);
  json key = {{"on", true}, {"mode", "person"}};

  Segmenter::install(nullptr);  // no segmentation engine: the picture stays unkeyed
  QImage none = keyed(*comp, *pic, key, "cam-none");
  EXPECT_EQ(alphaAt(none, 4, 18), 255);

  Segmenter::install(std::make_shared<MarkerSegmenter>(255, 0, 255));
  QImage before = keyed(*comp, *pic, key, "cam-p");
  EXPECT_EQ(alphaAt(before, 4, 18), 255);  // first request: no mask yet, drawn unkeyed
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    PersonMask::shared().settle(1);
    return PersonMask::shared().mask("cam-p", *comp, *pic, key) != nullptr;
  }));
  QImage after = keyed(*comp, *pic, key, "cam-p");
  EXPECT_LT(alphaAt(after, 4, 18), 13);
  EXPECT_GT(alphaAt(after, 32, 24), 242);
  Segmenter::install(nullptr);
}

TEST(KeyGpu, AutomaticKeyColourFromATexture) {
  REQUIRE_GPU();
  auto comp = Compositor::make(64, 36);
  ASSERT_TRUE(comp);
  QImage img = solid(320, 180, kGreen);
  QPainter(&img).fillRect(QRect(100, 40, 120, 140), kSkin);
  auto pick = PersonMask::keyAuto(*comp, *texture(img));
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->color, "#00b140");
  EXPECT_DOUBLE_EQ(pick->sim, 0.2);
}
