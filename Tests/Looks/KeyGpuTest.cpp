#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Looks/CleanPlates.h"
#include "Engine/Looks/LayerKeyTextures.h"
#include "Engine/Looks/LayerLook.h"
#include "Engine/Looks/LooksInstall.h"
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
  LayerKeyTextures::prepare(comp, src, src, pic, key);
  KeyTextures t = LayerKeyTextures::fill(u, src, key);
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

  Segmenter::install(nullptr);  // no segmentation engine: the picture stays unkeyed, said once
  TestSupport::LogCapture log;
  QImage none = keyed(*comp, *pic, key, "cam-none");
  EXPECT_EQ(alphaAt(none, 4, 18), 255);
  keyed(*comp, *pic, key, "cam-none");
  auto said = log.lines();
  EXPECT_EQ(std::count(said.begin(), said.end(), "person key: no segmentation engine; cam-none is shown unkeyed"), 1);

  Segmenter::install(std::make_shared<MarkerSegmenter>(255, 0, 255));
  QImage before = keyed(*comp, *pic, key, "cam-p");
  EXPECT_EQ(alphaAt(before, 4, 18), 255);  // first request: no mask yet, drawn unkeyed
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    PersonMask::shared().settle(1);
    return PersonMask::shared().mask("cam-p", key) != nullptr;
  }));
  QImage after = keyed(*comp, *pic, key, "cam-p");
  EXPECT_LT(alphaAt(after, 4, 18), 13);
  EXPECT_GT(alphaAt(after, 32, 24), 242);
  Segmenter::install(nullptr);
}

namespace {
struct FixedPicture : Picture {
  TexturePtr tex;
  TexturePtr texture() const override { return tex; }
};
}  // namespace

// The person layer is keyed inside a whole scene render, and the layers drawn after it still
// land in the scene's own target where they belong.
TEST(KeyGpu, PersonLayerInASceneKeepsTheLayersAfterIt) {
  REQUIRE_GPU();
  auto comp = Compositor::make(64, 36);
  ASSERT_TRUE(comp);
  LooksInstall::into(*comp);
  QImage person = solid(64, 36, QColor(90, 110, 120));
  QPainter(&person).fillRect(QRect(24, 6, 16, 30), QColor(255, 0, 255));
  auto picture = [](const QImage& img) {
    auto p = std::make_shared<FixedPicture>();
    p->tex = texture(img);
    return p;
  };
  std::map<std::string, PicturePtr> pictures{
      {"cam-s", picture(person)}, {"red", picture(solid(8, 8, Qt::red))}, {"blue", picture(solid(8, 8, Qt::blue))}};
  std::map<std::string, Source> specs;
  for (auto id : {"cam-s", "red", "blue"}) specs[id] = Source::fromJSON(json{{"id", id}, {"type", "image"}, {"name", id}});
  Scene scene = Scene::fromJSON(json::parse(R"({"id":"s","bg":{"type":"color","color":"#00ff00"},"layers":[
      {"id":"p","src":"cam-s","fit":"stretch","key":{"on":true,"mode":"person"}},
      {"id":"l","src":"red","fit":"stretch","w":0.25,"h":0.25},
      {"id":"r","src":"blue","fit":"stretch","x":0.75,"y":0.75,"w":0.25,"h":0.25}]})"));
  auto out = GpuTexture::make(64, 36);
  auto render = [&] {
    auto cb = comp->commandBuffer();
    comp->render(&scene, pictures, specs, *out, *cb);
    cb->waitUntilCompleted();
    return comp->image(*out);
  };
  Segmenter::install(std::make_shared<MarkerSegmenter>(255, 0, 255));
  auto check = [&](const QImage& img, QColor under) {
    EXPECT_EQ(img.pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(60, 32), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(32, 24), QColor(255, 0, 255));
    EXPECT_EQ(img.pixelColor(4, 30), under);
  };
  {
    SCOPED_TRACE("first render: the copy for the segmenter is taken, the picture is drawn unkeyed");
    check(render(), QColor(90, 110, 120));
  }
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    PersonMask::shared().settle(1);
    return PersonMask::shared().mask("cam-s", scene.layers[0].key) != nullptr;
  }));
  {
    SCOPED_TRACE("with the mask: the room is keyed out down to the background");
    check(render(), QColor(0, 255, 0));
  }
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
