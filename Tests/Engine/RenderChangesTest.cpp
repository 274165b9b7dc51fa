// Renders only what changed: a scene is drawn again only when something it draws changed, a
// tick that changes nothing draws nothing, the preview is drawn only while someone looks, and
// the program pictures are the same as with every render drawn in full.
#include "EngineFixture.h"
#include "GpuFixture.h"
#include "Support/TestSupport.h"

using namespace GpuFixture;

namespace {
// A 640 x 360 "clip" at half the tick rate: every second update brings a new frame (a new
// colour over the whole picture), the others keep the one it has.
struct HalfRateClip : Picture {
  TexturePtr tex = GpuTexture::make(64, 36);
  int updates = 0, frames = 0;
  HalfRateClip() { step(); }
  TexturePtr texture() const override { return tex; }
  void update(double) override {
    if (++updates % 2 == 0) step();
  }
  void step() {
    std::vector<uint8_t> px(64 * 36 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = uint8_t(40 * frames), px[i + 1] = uint8_t(255 - 30 * frames), px[i + 2] = uint8_t(i / 64), px[i + 3] = 255;
    }
    tex->upload(px.data());
    tex->opaque = true;
    ++frames;
  }
};

// Scene "a" shows the clip over the whole frame and a logo in a corner; "b" is a plain colour.
json clipShow() {
  return json::parse(R"({"resolution":"64x36",
    "sources":[{"id":"clip","type":"image","name":"Clip"},{"id":"logo","type":"image","name":"Logo"}],
    "scenes":[{"id":"a","name":"Alpha","bg":{"type":"color","color":"#203040"},
               "layers":[{"id":"c","src":"clip","fit":"cover"},{"id":"l","src":"logo","x":0.7,"y":0.05,"w":0.25,"h":0.2}]},
              {"id":"b","name":"Beta","bg":{"type":"color","color":"#0000ff"}}],
    "programId":"a","previewId":"b","transition":{"type":"fade","ms":500}})");
}

struct StillPicture : Picture {
  TexturePtr tex;
  TexturePtr texture() const override { return tex; }
};

struct RenderChanges : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(GpuContext::shared().available()); }
  std::unique_ptr<Engine> show(bool full) {
    auto e = EngineFixture::make(clipShow());
    if (!e) return nullptr;
    e->comp->fullRenders = full;
    e->pictures["clip"] = std::make_shared<HalfRateClip>();
    auto logo = std::make_shared<StillPicture>();
    logo->tex = solid(16, 8, {0, 200, 255, 200});  // a picture with alpha: never hides what is under it
    e->pictures["logo"] = logo;
    return e;
  }
  uint64_t renders(Engine& e) const { return e.comp->counts().renders; }
  TestSupport::VirtualTime time;
  double now() const { return time.clock.now(); }
  void tick(Engine& e) {
    time.clock.advance(1.0 / 60);
    e.tick(now());
  }
};
}  // namespace

TEST_F(RenderChanges, AStaticSceneIsDrawnOnceOverThirtyTicks) {
  auto e = EngineFixture::make(EngineFixture::threeScenes());
  ASSERT_TRUE(e);
  for (int i = 0; i < 30; ++i) tick(*e);
  EXPECT_EQ(renders(*e), 1u);  // the program once; nobody looks at the preview
  EXPECT_EQ(e->programDraws, 1);
  EXPECT_EQ(e->frameCount, 30);
  // A new background crosses over from the old one: drawn every tick until the fade is over
  // (housekeeping ends it within a quarter second after 0.65 s), then not at all.
  e->edit([](Studio& s) {
    s.scenes[0].bg = json{{"type", "color"}, {"color", "#00ff00"}};
    s.scenes[0].applyBg();
  });
  for (int i = 0; i < 60; ++i) tick(*e);
  EXPECT_GE(renders(*e), 40u);
  uint64_t after = renders(*e);
  for (int i = 0; i < 30; ++i) tick(*e);
  EXPECT_EQ(renders(*e), after);
}

TEST_F(RenderChanges, APlayingClipIsDrawnOncePerNewFrame) {
  auto e = show(false);
  ASSERT_TRUE(e);
  auto* clip = static_cast<HalfRateClip*>(e->pictures["clip"].get());
  for (int i = 0; i < 30; ++i) tick(*e);
  EXPECT_EQ(clip->frames, 16);
  EXPECT_EQ(renders(*e), uint64_t(clip->frames));  // the first frame, then each new one
}

TEST_F(RenderChanges, ATransitionDrawsTheProgramEveryTick) {
  auto e = EngineFixture::make(EngineFixture::threeScenes());
  ASSERT_TRUE(e);
  tick(*e);
  e->take();
  long before = e->programDraws;
  int ticks = 0;
  while (e->trans && ticks < 100) tick(*e), ++ticks;
  EXPECT_GT(ticks, 20);
  EXPECT_EQ(e->programDraws - before, ticks);
  EXPECT_EQ(e->programId, "b");
}

TEST_F(RenderChanges, ThePreviewIsDrawnOnlyWhileSomeoneLooks) {
  auto e = EngineFixture::make(EngineFixture::threeScenes());
  ASSERT_TRUE(e);
  int previews = 0;
  e->previewOverlays.push_back([&](CommandBuffer&, GpuTexture& t) { previews += &t == e->previewTex.get(); });
  tick(*e);
  tick(*e);
  EXPECT_EQ(previews, 0);
  bool looking = true;
  e->addPreviewWatch([&] { return looking; });
  tick(*e);  // an odd frame: drawn at once all the same
  EXPECT_EQ(e->frameCount % 2, 1);
  EXPECT_EQ(previews, 1);
  for (int i = 0; i < 10; ++i) tick(*e);
  EXPECT_EQ(previews, 1);  // nothing changed in it
  std::vector<uint8_t> shown = e->previewTex->readBGRA();
  EXPECT_TRUE(near(at(shown, e->previewTex->width(), 5, 5), {255, 0, 0, 255}, 1)) << text(at(shown, e->previewTex->width(), 5, 5));
  looking = false;
  e->setPreview("a");
  for (int i = 0; i < 4; ++i) tick(*e);
  EXPECT_EQ(previews, 1);
  looking = true;
  tick(*e);
  EXPECT_EQ(previews, 2);  // the scene changed while nobody looked
}

// The same ticks on two engines, one drawing every render in full: the program pictures agree
// on every tick, through new clip frames, steady stretches, a transition and its end.
TEST_F(RenderChanges, ProgramPicturesMatchFullRenders) {
  auto lazy = show(false), full = show(true);
  ASSERT_TRUE(lazy && full);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("tick " + std::to_string(i));
    if (i == 12) lazy->take(), full->take();
    if (i == 30) lazy->take(), full->take();
    tick(*lazy);
    full->tick(now());
    auto a = lazy->programTex->readBGRA(), b = full->programTex->readBGRA();
    ASSERT_EQ(a, b);
  }
  EXPECT_LT(lazy->comp->counts().renders, full->comp->counts().renders);
}
