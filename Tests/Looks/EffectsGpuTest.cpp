#include <gtest/gtest.h>

#include "Engine/Effects/EffectsPass.h"
#include "Engine/Effects/SheetCache.h"
#include "GpuPictures.h"

using namespace GpuPictures;

namespace {
constexpr int W = 160, H = 90;  // k = 1/12

struct Rig {
  std::unique_ptr<Compositor> comp = Compositor::make(W, H);
  TexturePtr red = texture(solid(40, 30, QColor(220, 30, 30)));
};

// Draws `layer` (frame x, y, w, h in output pixels) through the effects path onto a target
// cleared to `bg` and reads it back.
QImage render(Rig& rig, const Layer& layer, float x, float y, float w, float h, QColor bg = Qt::transparent,
              float radius = 0) {
  auto target = GpuTexture::make(W, H);
  clear(*rig.comp, *target, bg);
  LayerU u = GpuPictures::layer(x, y, w, h, W, H);
  u.radius = radius;
  u.opacity = float(layer.opacity);
  float frame[4] = {x, y, w, h};
  auto cb = rig.comp->commandBuffer();
  EffectsPass::draw(*rig.comp, layer, u, frame, *rig.red, *target, *cb, {});
  cb->commit();
  return rig.comp->image(*target);
}

int alpha(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }
}  // namespace

TEST(EffectsPass, WhichLayersTakeTheEffectsPath) {
  struct Case {
    const char* what;
    Layer layer;
    bool wanted;
  };
  Layer plain, rot, ripple, border, tilt2, tilt21, negTilt, blur, reflect, shadow;
  rot.rot = 30;
  ripple.ripple = 1;
  border.borderW = 4;
  tilt2.tilt = 0.002;
  tilt21.tilt = 0.0021;
  negTilt.tilt = -0.0021;
  blur.blur = 1;
  reflect.reflect = 0.3;
  shadow.shadow = Layer::Shadow{};
  Case cases[] = {{"plain", plain, false},    {"rotation", rot, false},    {"ripple alone", ripple, false},
                  {"border", border, false},  {"tilt 0.002", tilt2, false}, {"tilt 0.0021", tilt21, true},
                  {"tilt -0.0021", negTilt, true}, {"blur", blur, true},   {"reflection", reflect, true},
                  {"shadow", shadow, true}};
  for (const auto& c : cases) EXPECT_EQ(EffectsPass::wanted(c.layer), c.wanted) << c.what;
}

TEST(EffectsPass, ReflectionHeightAndRipplePhase) {
  EXPECT_EQ(EffectsPass::reflectionHeight(0, 100), 75);
  EXPECT_EQ(EffectsPass::reflectionHeight(-1, 100), 75);
  EXPECT_EQ(EffectsPass::reflectionHeight(1.5, 100), 100);
  EXPECT_EQ(EffectsPass::reflectionHeight(0.01, 30), 2);
  EXPECT_EQ(EffectsPass::reflectionHeight(0.5, 3), 2);
  // After a week of uptime the phase is still exact: the shader's sin(2·phase) is unchanged.
  double week = 7 * 86400.0 + 0.123;
  double phase = EffectsPass::ripplePhase(week);
  EXPECT_GE(phase, 0);
  EXPECT_LT(phase, M_PI);
  EXPECT_NEAR(std::sin(2 * phase), std::sin(2 * week * 1000 / 650), 1e-6);
  EXPECT_NEAR(float(phase), phase, 1e-6);
}

TEST(EffectsPass, BlurStaysInsideTheRoundedOutline) {
  REQUIRE_GPU();
  Rig rig;
  ASSERT_TRUE(rig.comp);
  Layer l;
  l.blur = 120;  // sigma 10 output pixels
  QImage img = render(rig, l, 40, 20, 80, 50, Qt::transparent, 16);
  EXPECT_GT(alpha(img, 80, 45), 250);  // inside
  EXPECT_EQ(alpha(img, 38, 45), 0);    // beside the frame
  EXPECT_EQ(alpha(img, 80, 72), 0);    // under it
  EXPECT_EQ(alpha(img, 41, 21), 0);    // inside the frame's box but outside its rounded corner
  EXPECT_GT(alpha(img, 56, 36), 250);  // just inside the corner's arc
}

TEST(EffectsPass, ShadowLandsOffset) {
  REQUIRE_GPU();
  Rig rig;
  ASSERT_TRUE(rig.comp);
  Layer l;
  l.shadow = Layer::Shadow{1, 0, 0, 120};  // 10 output pixels down, sharp
  QImage img = render(rig, l, 40, 20, 40, 30, Qt::white);
  QColor below = img.pixelColor(60, 55), above = img.pixelColor(60, 15), inside = img.pixelColor(60, 35);
  EXPECT_LT(below.red(), 20) << "shadow under the picture";
  EXPECT_EQ(above.red(), 255) << "no shadow above it";
  EXPECT_EQ(img.pixelColor(60, 62).red(), 255) << "the shadow ends 10 px below";
  EXPECT_NEAR(inside.red(), 220, 2);
  EXPECT_NEAR(inside.green(), 30, 2);
}

TEST(EffectsPass, ReflectionIsAtLeastTwoPixelsHigh) {
  REQUIRE_GPU();
  Rig rig;
  ASSERT_TRUE(rig.comp);
  Layer l;
  l.reflect = 1;
  l.reflectLen = 0.01;  // 0.3 px asked for
  QImage img = render(rig, l, 40, 10, 40, 30);
  EXPECT_GT(alpha(img, 60, 40), 0);
  EXPECT_GT(alpha(img, 60, 41), 0);
  EXPECT_EQ(alpha(img, 60, 43), 0);
  Layer longer = l;
  longer.reflectLen = 0.5;  // 15 px, fading out
  QImage tall = render(rig, longer, 40, 10, 40, 30);
  EXPECT_GT(alpha(tall, 60, 48), 0);
  EXPECT_EQ(alpha(tall, 60, 57), 0);
}

TEST(EffectsPass, TiltStartsAbove0_002) {
  REQUIRE_GPU();
  Rig rig;
  ASSERT_TRUE(rig.comp);
  Layer flat;
  flat.shadow = Layer::Shadow{0.5, 0, 0, -480};  // forces the effects path; lands far above
  Layer t2 = flat, t21 = flat;
  t2.tilt = 0.002;
  t21.tilt = 0.0021;
  QImage a = render(rig, flat, 40, 20, 60, 40), b = render(rig, t2, 40, 20, 60, 40), c = render(rig, t21, 40, 20, 60, 40);
  EXPECT_EQ(a, b) << "0.002 does not tilt";
  EXPECT_NE(a, c) << "0.0021 tilts";
  // The tilted card lies on its own soft shadow, which shows just under the picture.
  EXPECT_EQ(alpha(a, 70, 61), 0);
  EXPECT_GT(alpha(c, 70, 61), 0);
}

TEST(SheetCache, KeepsOnlyTheRecentSizes) {
  REQUIRE_GPU();
  SheetCache cache(3);
  auto first = cache.get(64, 36);
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0]->width(), 64);
  EXPECT_EQ(first[2]->width(), 32);
  EXPECT_EQ(first[5]->height(), 18);
  EXPECT_EQ(cache.get(64, 36)[0], first[0]);  // reused, not remade
  auto tiny = cache.get(1, 1);
  EXPECT_EQ(tiny[3]->width(), 1);
  cache.get(100, 50);
  cache.get(64, 36);  // most recent again
  cache.get(80, 40);  // evicts the least recently used size (1 x 1)
  EXPECT_EQ(cache.sizes(), 3u);
  EXPECT_TRUE(cache.holds(64, 36));
  EXPECT_FALSE(cache.holds(1, 1));
  EXPECT_EQ(first[0]->width(), 64);  // a set still held by its user stays alive
}
