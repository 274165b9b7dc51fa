// The graphics programs and surfaces on the real GL context (llvmpipe under Xvfb), the sprite
// cache's hand-over, and the frame drawing of the lower third, the slots and the name tags.
#include <gtest/gtest.h>

#include <QOpenGLExtraFunctions>
#include <cmath>

#include "App/Actions/Actions.h"
#include "Engine/EngineFixture.h"
#include "Engine/GpuFixture.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Graphics/LowerThirds/LowerThirdPainter.h"
#include "Support/TestSupport.h"

using GpuFixture::Bgra;

namespace {
GfxGPU& gpu() {
  GfxGPU::attach();
  GfxGPU* g = GfxGPU::shared();
  EXPECT_TRUE(g);
  return *g;
}

// Draws one sprite over a cleared 4 x 4 target and reads the middle pixel.
Bgra spritePixel(const TexturePtr& tex, SpriteU u) {
  auto target = GpuTexture::make(4, 4);
  auto cb = CommandBuffer::make();
  {
    auto pass = gpu().pass(*cb, *target, false);
    float dst[4] = {0, 0, 4, 4};
    std::copy(dst, dst + 4, u.dst);
    u.outSize[0] = u.outSize[1] = 4;
    gpu().drawSprite(*pass, *tex, u, QRectF(0, 0, 4, 4), QSize(4, 4));
  }
  cb->commit();
  auto bytes = target->readBGRA();
  return GpuFixture::at(bytes, 4, 2, 2);
}
}  // namespace

TEST(GraphicsGpu, UniformBlocksKeepTheRecordsLayout) {
  REQUIRE_GPU();
  auto* f = GpuContext::shared().gl();
  struct Field {
    GpuPipeline* p;
    const char* name;
    size_t offset;
  } fields[] = {{gpu().sprite.get(), "dst", offsetof(SpriteU, dst)},         {gpu().sprite.get(), "src", offsetof(SpriteU, src)},
                {gpu().sprite.get(), "outSize", offsetof(SpriteU, outSize)}, {gpu().sprite.get(), "alpha", offsetof(SpriteU, alpha)},
                {gpu().sprite.get(), "straight", offsetof(SpriteU, straight)}, {gpu().sprite.get(), "tint", offsetof(SpriteU, tint)},
                {gpu().sprite.get(), "key", offsetof(SpriteU, key)},         {gpu().sprite.get(), "keyP", offsetof(SpriteU, keyP)},
                {gpu().panelMask.get(), "hole", offsetof(MaskU, hole)},      {gpu().panelMask.get(), "edgeTop", offsetof(MaskU, edgeTop)},
                {gpu().panelMask.get(), "edgeBottom", offsetof(MaskU, edgeBottom)},
                {gpu().panelMask.get(), "holeR", offsetof(MaskU, holeR)},    {gpu().panelMask.get(), "lineW", offsetof(MaskU, lineW)},
                {gpu().panelMask.get(), "left", offsetof(MaskU, left)},      {gpu().unpremul.get(), "src", offsetof(CropU, src)}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    GLuint index = GL_INVALID_INDEX;
    f->glGetUniformIndices(field.p->program(), 1, &field.name, &index);
    ASSERT_NE(index, GL_INVALID_INDEX);
    GLint offset = -1;
    f->glGetActiveUniformsiv(field.p->program(), 1, &index, GL_UNIFORM_OFFSET, &offset);
    EXPECT_EQ(size_t(offset), field.offset);
  }
}

TEST(GraphicsGpu, SpriteShaderPremultipliesKeysAndTints) {
  REQUIRE_GPU();
  struct Case {
    const char* what;
    Bgra texel;
    float straight;
    bool key;
    Bgra expected;
  } cases[] = {
      {"straight half red", {0, 0, 255, 128}, 1, false, {0, 0, 128, 128}},
      {"premultiplied as it is", {0, 0, 128, 128}, 0, false, {0, 0, 128, 128}},
      {"pure key green goes", {0, 255, 0, 255}, 1, true, {0, 0, 0, 0}},
      {"far from the key stays", {0, 255, 72, 255}, 1, true, {0, 255, 72, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteU u;
    u.straight = c.straight;
    if (c.key) {
      float k[4] = {0, 1, 0, 1}, p[4] = {0.4f, 0.08f, 0, 0};
      std::copy(k, k + 4, u.key);
      std::copy(p, p + 4, u.keyP);
    }
    Bgra got = spritePixel(GpuFixture::solid(1, 1, c.texel), u);
    EXPECT_TRUE(GpuFixture::near(got, c.expected, 2)) << GpuFixture::text(got);
  }
  SpriteU tinted;
  float tint[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  std::copy(tint, tint + 4, tinted.tint);
  tinted.alpha = 0.5f;
  Bgra got = spritePixel(GpuFixture::solid(1, 1, {255, 255, 255, 255}), tinted);
  EXPECT_TRUE(GpuFixture::near(got, {64, 64, 64, 64}, 2)) << GpuFixture::text(got);
}

TEST(GraphicsGpu, UnpremultiplyLeavesEmptyPixelsBlack) {
  REQUIRE_GPU();
  for (Bgra texel : {Bgra{0, 0, 0, 0}, Bgra{0, 0, 64, 128}}) {
    auto src = GpuFixture::solid(1, 1, texel);
    auto target = GpuTexture::make(2, 2);
    auto cb = CommandBuffer::make();
    {
      auto pass = gpu().pass(*cb, *target, false);
      CropU crop;
      pass->setPipeline(*gpu().unpremul);
      pass->setUniforms(&crop, sizeof crop);
      pass->setTexture(0, src.get());
      pass->drawStrip();
    }
    cb->commit();
    Bgra got = GpuFixture::at(target->readBGRA(), 2, 1, 1);
    Bgra expected = texel[3] ? Bgra{0, 0, 128, 128} : Bgra{0, 0, 0, 0};
    EXPECT_TRUE(GpuFixture::near(got, expected, 2)) << GpuFixture::text(got);
  }
}

TEST(GraphicsGpu, ScissorsRoundOutwardAndSkipEmptyOnes) {
  QSize t(100, 50);
  EXPECT_EQ(GfxGPU::scissor(QRectF(0, 0, 100, 50), t, QRectF(10.5, 10.5, 20, 5)), QRect(9, 9, 23, 8));
  EXPECT_EQ(GfxGPU::scissor(QRectF(0, 0, 100, 50), t, QRectF(90, 40, 50, 50)), QRect(89, 39, 11, 11));
  EXPECT_FALSE(GfxGPU::scissor(QRectF(0, 0, 100, 50), t, QRectF(200, 0, 10, 10)));
  EXPECT_FALSE(GfxGPU::scissor(QRectF(0, 0, 0.5, 50), t, QRectF(0, 0, 10, 10)));
  EXPECT_FALSE(GfxGPU::scissor(QRectF(0, 0, 100, 50), t, QRectF(0, 0, NAN, 10)));
}

TEST(GraphicsGpu, SurfacesAreNeverSmallerThanOnePixel) {
  REQUIRE_GPU();
  gpu();
  auto s = GfxSurface::make(0, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width(), 1);
  EXPECT_EQ(s->height(), 1);
  EXPECT_EQ(s->texture(), nullptr);
}

namespace {
struct SpriteFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    gpu();
  }
  double clock = 1000;
  SpriteCache cache{[this] { return clock; }};
  std::atomic<int> paints{0};
  SpriteCache::Paint flat(std::string colour) {
    return [this, colour](GCanvas& c) {
      ++paints;
      c.fillStyle(colour);
      c.fillRect(0, 0, c.width(), c.height());
    };
  }
  Bgra pixel(const GpuTexture* t) { return GpuFixture::at(const_cast<GpuTexture*>(t)->readBGRA(0, 0, 1, 1), 1, 0, 0); }
};
}  // namespace

TEST_F(SpriteFixture, PaintsOffTheMainThreadAndSwapsWhenDone) {
  EXPECT_EQ(cache.sprite("a", 8, 4, "red", INFINITY, flat("red")), nullptr);  // nothing before the first picture
  EXPECT_FALSE(cache.ready("a", "red"));
  ASSERT_TRUE(cache.waitForPaints(5));
  const GpuTexture* red = cache.sprite("a", 8, 4, "red", INFINITY, flat("red"));
  ASSERT_TRUE(red);
  EXPECT_TRUE(GpuFixture::near(pixel(red), {0, 0, 255, 255}, 1));
  cache.sprite("a", 8, 4, "red", INFINITY, flat("red"));
  EXPECT_EQ(paints, 1);  // same fingerprint: no paint

  EXPECT_EQ(cache.sprite("a", 8, 4, "blue", INFINITY, flat("#00f")), red);  // old picture stays on air
  EXPECT_EQ(cache.sprite("a", 8, 4, "white", INFINITY, flat("#fff")), red);  // one paint at a time
  ASSERT_TRUE(cache.waitForPaints(5));
  EXPECT_EQ(paints, 2);
  const GpuTexture* blue = cache.sprite("a", 8, 4, "white", INFINITY, flat("#fff"));
  EXPECT_TRUE(GpuFixture::near(pixel(blue), {255, 0, 0, 255}, 1));
  ASSERT_TRUE(cache.waitForPaints(5));
  EXPECT_TRUE(GpuFixture::near(pixel(cache.sprite("a", 8, 4, "white", INFINITY, flat("#fff"))), {255, 255, 255, 255}, 1));
  EXPECT_EQ(*cache.key("a"), "white");
}

TEST_F(SpriteFixture, AgesRepaintAndSizesMakeNewSurfaces) {
  cache.sprite("clock", 4, 4, "k", 1000, flat("red"));
  cache.waitForPaints(5);
  clock += 999;
  cache.sprite("clock", 4, 4, "k", 1000, flat("red"));
  cache.waitForPaints(5);
  EXPECT_EQ(paints, 1);
  clock += 2;
  cache.sprite("clock", 4, 4, "k", 1000, flat("red"));
  cache.waitForPaints(5);
  EXPECT_EQ(paints, 2);
  auto before = cache.surface("clock");
  cache.sprite("clock", 6, 4, "k", 1000, flat("red"));
  EXPECT_NE(cache.surface("clock"), before);
  EXPECT_EQ(cache.sprite("clock", NAN, 4, "k", 1000, flat("red")), nullptr);
  cache.sprite("huge", 1e9, 1, "k", 1000, flat("red"));
  EXPECT_EQ(cache.surface("huge")->width(), gpu().maxTextureSize);
  cache.waitForPaints(5);
}

TEST_F(SpriteFixture, AFailedPaintIsTriedAgain) {
  bool fail = true;
  auto painter = [&fail](GCanvas& c) {
    if (fail) throw std::runtime_error("no pictures today");
    c.fillStyle("red");
    c.fillRect(0, 0, 4, 4);
  };
  cache.sprite("f", 4, 4, "k", INFINITY, painter);
  cache.waitForPaints(5);
  EXPECT_FALSE(cache.ready("f", "k"));
  fail = false;
  EXPECT_EQ(cache.sprite("f", 4, 4, "k", INFINITY, painter), nullptr);
  cache.waitForPaints(5);
  EXPECT_TRUE(cache.ready("f", "k"));
}

TEST_F(SpriteFixture, APaintForADroppedSurfaceNeverLands) {
  cache.sprite("games:card", 4, 4, "old", INFINITY, flat("red"));
  cache.drop("games:");
  cache.sprite("games:card", 4, 4, "new", INFINITY, flat("#00f"));
  cache.waitForPaints(5);
  EXPECT_EQ(*cache.key("games:card"), "new");
  EXPECT_TRUE(GpuFixture::near(pixel(cache.sprite("games:card", 4, 4, "new", INFINITY, flat("#00f"))), {255, 0, 0, 255}, 1));
  cache.sprite("gamesX", 4, 4, "k", INFINITY, flat("red"));
  cache.drop("games:");
  EXPECT_TRUE(cache.surface("gamesX"));
  cache.drop("");
  EXPECT_EQ(cache.size(), 0u);
  cache.waitForPaints(5);
}

TEST_F(SpriteFixture, ASlotInFlightIsNeverRepainted) {
  cache.sprite("s", 4, 4, "0", INFINITY, flat("red"));
  cache.waitForPaints(5);
  auto surf = cache.surface("s");
  auto cb = CommandBuffer::make();
  surf->markRead(*cb);  // a frame still on the GPU reads the shown slot
  int read = surf->current();
  for (int i = 1; i <= 6; ++i) {
    cache.sprite("s", 4, 4, std::to_string(i), INFINITY, flat(i % 2 ? "#00f" : "red"));
    EXPECT_NE(surf->freeSlot(), read);
    cache.waitForPaints(5);
    EXPECT_EQ(*cache.key("s"), std::to_string(i));
  }
  cb->commit();
  cb->waitUntilCompleted();
  EXPECT_FALSE(surf->readBy(read));
}

TEST_F(SpriteFixture, SpritesNotAskedForAMinuteAreReleased) {
  TestSupport::VirtualTime time;
  cache.sprite("old", 4, 4, "k", INFINITY, flat("red"));
  cache.waitForPaints(5);
  time.clock.advance(30);
  cache.sprite("fresh", 4, 4, "k", INFINITY, flat("red"));
  cache.waitForPaints(5);
  time.clock.advance(31);
  cache.sprite("fresh", 4, 4, "k", INFINITY, flat("red"));
  EXPECT_FALSE(cache.surface("old"));
  EXPECT_TRUE(cache.surface("fresh"));
}

namespace {
// An engine at 640 x 360 with a renderer bound to it and a flat lower-third painter.
struct FrameFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    json studio = EngineFixture::threeScenes();
    studio["resolution"] = "640x360";
    studio["sources"] = json::array({{{"id", "t"}, {"type", "test"}, {"name", "Test"}, {"color", "#ff0000"}}});
    engine = EngineFixture::make(studio);
    ASSERT_TRUE(engine);
    GfxGPU::attach();
    g.install(*engine);
    Graphics::gfxDrawLT = [](GCanvas& c, const std::string&, const json&, double, double, double, double) {
      c.fillStyle("red");
      c.fillRect(0, 0, c.width(), c.height());
    };
    target = GpuTexture::make(640, 360);
    base = engine->frameTime * 1000;
  }
  void TearDown() override { Graphics::gfxDrawLT = LowerThirds::gfxDrawLT; }
  std::vector<uint8_t> frame() {
    auto cb = CommandBuffer::make();
    {  // start from transparent
      RenderPass clear(*cb, *target, RenderPass::Load::Clear, std::array<float, 4>{0, 0, 0, 0}.data());
    }
    g.draw(*cb, *target);
    cb->commit();
    cb->waitUntilCompleted();
    return target->readBGRA();
  }
  Bgra at(const std::vector<uint8_t>& px, int x, int y) { return GpuFixture::at(px, 640, x, y); }
  // Frame-clock times from the engine's own start, which is not 0.
  void setMs(double ms) { engine->frameTime = (base + ms) / 1000; }
  double base = 0;
  std::unique_ptr<Engine> engine;
  Graphics g;
  TexturePtr target;
};
}  // namespace

TEST_F(FrameFixture, GraphicsActionsReachTheBoundRenderer) {
  int toggled = 0;
  // Without countdowns their ids stay unregistered, so their menu items stay greyed.
  EXPECT_FALSE(Actions::has("countdown"));
  EXPECT_FALSE(Actions::has("gfx:countdown"));
  g.setCountdowns([&] { return std::vector<std::function<void()>>{[&] { ++toggled; }}; });
  for (const char* id : {"countdown", "gfx:countdown", "gfx:clear"}) EXPECT_TRUE(Actions::has(id)) << id;
  EXPECT_TRUE(Actions::run("countdown"));
  EXPECT_TRUE(Actions::run("gfx:countdown"));
  EXPECT_EQ(toggled, 2);
  g.setLower({{"on", true}, {"name", "A"}});
  g.setGfx("banner", {{"on", true}, {"text", "B"}});
  EXPECT_TRUE(Actions::run("gfx:clear"));
  EXPECT_FALSE(g.lower.on);
  EXPECT_FALSE(g.banner.on);
  {
    // A renderer that is gone leaves the actions doing nothing rather than reaching freed memory.
    auto otherEngine = EngineFixture::make(EngineFixture::threeScenes());
    ASSERT_TRUE(otherEngine);
    Graphics other;
    other.install(*otherEngine);
    other.setLower({{"on", true}, {"name", "C"}});
    EXPECT_TRUE(Actions::run("gfx:clear"));
    EXPECT_FALSE(other.lower.on);
  }
  EXPECT_TRUE(Actions::run("gfx:clear"));
  EXPECT_TRUE(Actions::run("countdown"));
  EXPECT_EQ(toggled, 2);
}

TEST_F(FrameFixture, NothingOnAirOpensNoPass) {
  setMs(10000);
  EXPECT_FALSE(g.needsPass(g.ms()));
  g.setLower({{"on", true}, {"name", "Ann"}});
  EXPECT_TRUE(g.needsPass(g.ms()));
}

TEST_F(FrameFixture, LowerThirdLandsAtItsRectangleAndFades) {
  setMs(10000);
  g.setLower({{"on", true}, {"name", "Ann"}});
  setMs(10000 + 450);
  frame();
  ASSERT_TRUE(g.sprites.waitForPaints(5));
  auto px = frame();
  // 640 x 360: L = 1/3, margin 30, sprite 620 x 107 at (10, 234).
  EXPECT_TRUE(GpuFixture::near(at(px, 10, 234), {0, 0, 255, 255}, 1)) << GpuFixture::text(at(px, 10, 234));
  EXPECT_TRUE(GpuFixture::near(at(px, 629, 340), {0, 0, 255, 255}, 1));
  EXPECT_EQ(at(px, 9, 240)[3], 0);
  EXPECT_EQ(at(px, 630, 240)[3], 0);
  EXPECT_EQ(at(px, 300, 233)[3], 0);
  EXPECT_EQ(at(px, 300, 341)[3], 0);

  g.setLower({{"on", false}});
  setMs(10450 + 92.8);
  px = frame();
  EXPECT_NEAR(at(px, 320, 300)[3], 128, 3);
  setMs(10450 + 450);
  px = frame();
  EXPECT_EQ(at(px, 320, 300)[3], 0);
}

TEST_F(FrameFixture, ACoverSlotIsCroppedToItsBox) {
  // A 1280 x 720 picture covering a 160 x 180 box is drawn 320 x 180 and cropped to the box.
  auto pic = engine->picture("t");
  if (!pic || !pic->texture()) GTEST_SKIP() << "no picture for the slot source";
  setMs(10000);
  g.setSlot("s", json{{"src", "t"}, {"x", 0.25}, {"y", 0.25}, {"w", 0.25}, {"h", 0.5}, {"fit", "cover"}});
  setMs(10450);
  auto px = frame();
  EXPECT_GT(at(px, 200, 180)[3], 250);
  EXPECT_EQ(at(px, 150, 180)[3], 0);
  EXPECT_EQ(at(px, 330, 180)[3], 0);
}

TEST_F(FrameFixture, TagsDrawInEachVisibleLayer) {
  Scene scene;
  Layer a, b, hidden;
  a.id = "l1", a.src = "cam", a.x = 0, a.y = 0, a.w = 0.5, a.h = 0.5;
  b.id = "l2", b.src = "cam", b.x = 0.5, b.y = 0.5, b.w = 0.5, b.h = 0.5;
  hidden.id = "l3", hidden.src = "cam", hidden.x = 0.5, hidden.y = 0, hidden.w = 0.5, hidden.h = 0.5, hidden.hidden = true;
  scene.layers = {a, b, hidden};
  setMs(10000);
  g.setTag("cam", {{"on", true}, {"name", "Ann"}});
  setMs(10450);
  auto render = [&] {
    auto cb = CommandBuffer::make();
    {
      RenderPass clear(*cb, *target, RenderPass::Load::Clear, std::array<float, 4>{0, 0, 0, 0}.data());
    }
    g.drawTags(*cb, *target, &scene);
    cb->commit();
    cb->waitUntilCompleted();
    return target->readBGRA();
  };
  render();
  ASSERT_TRUE(g.sprites.waitForPaints(5));
  auto px = render();
  EXPECT_GT(at(px, 100, 170)[3], 250);  // bottom of the first layer
  EXPECT_GT(at(px, 420, 350)[3], 250);  // bottom of the second
  EXPECT_EQ(at(px, 420, 170)[3], 0);    // the hidden layer shows none
  EXPECT_EQ(at(px, 100, 10)[3], 0);     // above the tag
  EXPECT_EQ(g.sprites.size(), 2u);
}
