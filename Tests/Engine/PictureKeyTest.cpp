// Content keys: a texture's key says what its pixels are, so viewers show only new pictures. A
// pass drawn again the same way keeps the key while the version moves; any other input changes
// it. On the engine, the program keeps its key through frames where an overlay draws the same
// thing again, and an equal key always means equal pixels.
#include <functional>

#include "Engine/Compositor.h"
#include "EngineFixture.h"
#include "GpuFixture.h"
#include "Platform/Gpu/RenderPass.h"
#include "Support/TestSupport.h"

using namespace GpuFixture;

namespace {
struct PictureKeys : ::testing::Test {
  void SetUp() override {
    REQUIRE_GPU();
    comp = Compositor::make(64, 36);
    ASSERT_TRUE(comp);
    red = solid(8, 8, {0, 0, 255, 255});
    blue = solid(8, 8, {255, 0, 0, 255});
    target = GpuTexture::make(64, 36);
    ASSERT_TRUE(red && blue && target);
  }
  // One pass into `into`; `step` adds or changes what the plain pass does.
  uint64_t draw(GpuTexture& into, const std::function<void(RenderPass&)>& step = {}, RenderPass::Load load = RenderPass::Load::Clear,
                const float* clear = nullptr) {
    auto cb = comp->commandBuffer();
    {
      RenderPass pass(*cb, into, load, clear);
      pass.setPipeline(*comp->pipeline("blit"));
      pass.setTexture(0, red.get());
      if (step) step(pass);
      pass.drawStrip();
    }
    cb->commit();
    return into.content();
  }
  std::unique_ptr<Compositor> comp;
  TexturePtr red, blue, target;
};
}  // namespace

TEST_F(PictureKeys, APassDrawnAgainTheSameWayKeepsItsKeyWhileTheVersionMoves) {
  uint64_t key = draw(*target), version = target->version();
  EXPECT_EQ(draw(*target), key);
  EXPECT_NE(target->version(), version);
  auto other = GpuTexture::make(64, 36);
  EXPECT_EQ(draw(*other), key) << "the same steps into a texture of the same size";
  auto smaller = GpuTexture::make(32, 18);
  EXPECT_NE(draw(*smaller), key) << "another size is another picture";
}

TEST_F(PictureKeys, EveryInputOfAPassIsInItsKey) {
  uint64_t plain = draw(*target);
  static const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  const float bytes[4] = {1, 2, 3, 4};
  auto nearest = solid(8, 8, {0, 0, 255, 255});
  nearest->setLinear(false);
  struct Case {
    const char* what;
    std::function<uint64_t()> draw;
  } cases[] = {
      {"clear colour", [&] { return draw(*target, {}, RenderPass::Load::Clear, grey); }},
      {"uniforms", [&] { return draw(*target, [&](RenderPass& p) { p.setUniforms(bytes, sizeof bytes); }); }},
      {"another texture", [&] { return draw(*target, [&](RenderPass& p) { p.setTexture(0, blue.get()); }); }},
      {"the same colours uploaded again", [&] { return draw(*target, [&](RenderPass& p) { p.setTexture(0, solid(8, 8, {0, 0, 255, 255}).get()); }); }},
      {"nearest sampling", [&] { return draw(*target, [&](RenderPass& p) { p.setTexture(0, nearest.get()); }); }},
      {"pipeline", [&] { return draw(*target, [&](RenderPass& p) { p.setPipeline(*comp->pipeline("bg")); }); }},
      {"scissor", [&] { return draw(*target, [&](RenderPass& p) { p.setScissor(0, 0, 10, 10); }); }},
      {"another draw", [&] { return draw(*target, [&](RenderPass& p) { p.drawStrip(); }); }},
  };
  for (const auto& c : cases) EXPECT_NE(c.draw(), plain) << c.what;
  EXPECT_EQ(draw(*target), plain) << "and back to the plain pass";
}

TEST_F(PictureKeys, AKeptPictureCarriesWhatItHeldUntilAPassOverwritesIt) {
  auto scissored = [](RenderPass& p) { p.setScissor(0, 0, 10, 10); };
  draw(*target);
  uint64_t overRed = draw(*target, scissored, RenderPass::Load::Keep);
  draw(*target, [&](RenderPass& p) { p.setTexture(0, blue.get()); });
  EXPECT_NE(draw(*target, scissored, RenderPass::Load::Keep), overRed) << "the same corner over another picture";
  uint64_t whole = draw(*target, [](RenderPass& p) { p.overwrite(); }, RenderPass::Load::Keep);
  draw(*target);
  EXPECT_EQ(draw(*target, [](RenderPass& p) { p.overwrite(); }, RenderPass::Load::Keep), whole) << "an overwrite forgets what was under it";
}

TEST_F(PictureKeys, UploadsAreAlwaysNewAndCopiesFollowTheirSource) {
  uint64_t before = red->content();
  std::vector<uint8_t> px(8 * 8 * 4, 200);
  red->upload(px.data());
  EXPECT_NE(red->content(), before);
  auto a = GpuTexture::make(8, 8), b = GpuTexture::make(8, 8);
  ASSERT_TRUE(a->copyFrom(*red, 0, 0, 8, 8, 0, 0) && b->copyFrom(*red, 0, 0, 8, 8, 0, 0));
  EXPECT_EQ(a->content(), b->content()) << "whole copies of one picture";
  uint64_t version = a->version();
  red->upload(px.data());
  ASSERT_TRUE(a->copyFrom(*red, 0, 0, 8, 8, 0, 0));
  EXPECT_NE(a->content(), b->content());
  EXPECT_NE(a->version(), version) << "a copy moves the version too";
}

namespace {
// The corner the overlay draws over the program: `corner` at the top left, unblended.
struct CornerOverlay {
  Compositor* comp = nullptr;
  TexturePtr corner;
  bool on = true;
  void operator()(CommandBuffer& cb, GpuTexture& program) const {
    if (!on || !corner) return;
    RenderPass pass(cb, program, RenderPass::Load::Keep);
    pass.setPipeline(*comp->pipeline("blit"));
    pass.setScissor(0, 0, 16, 9);
    pass.setTexture(0, corner.get());
    pass.drawStrip();
  }
};

struct Still : Picture {
  TexturePtr tex;
  TexturePtr texture() const override { return tex; }
};

// Scene "a": a picture over the whole frame (it hides everything under it); "b": a colour.
json coveredShow() {
  return json::parse(R"({"resolution":"64x36","sources":[{"id":"p","type":"image","name":"P"}],
    "scenes":[{"id":"a","name":"A","layers":[{"id":"l","src":"p","x":0,"y":0,"w":1,"h":1,"fit":"stretch"}]},
              {"id":"b","name":"B","bg":{"type":"color","color":"#00ff00"}}],
    "programId":"a","previewId":"b","transition":{"type":"fade","ms":200}})");
}

struct ProgramKeys : ::testing::Test {
  void SetUp() override { REQUIRE_GPU(); }
  TestSupport::VirtualTime time;
  void tick(Engine& e) {
    time.clock.advance(1.0 / 60);
    e.tick(time.clock.now());
  }
};
}  // namespace

TEST_F(ProgramKeys, AnOverlayDrawnAgainTheSameWayKeepsTheProgramsKey) {
  for (const char* show : {"colour", "covering picture"}) {
    SCOPED_TRACE(show);
    bool covering = std::string(show) == "covering picture";
    auto e = EngineFixture::make(covering ? coveredShow() : EngineFixture::threeScenes());
    ASSERT_TRUE(e);
    if (covering) {
      auto still = std::make_shared<Still>();
      still->tex = solid(64, 36, {0, 0, 255, 255});
      still->tex->opaque = true;
      e->pictures["p"] = still;
    }
    auto overlay = std::make_shared<CornerOverlay>();
    overlay->comp = e->comp.get();
    overlay->corner = solid(4, 4, {255, 255, 255, 255});
    e->programOverlays.push_back([overlay](CommandBuffer& cb, GpuTexture& t) { (*overlay)(cb, t); });
    tick(*e);
    uint64_t key = e->programTex->content(), version = e->programTex->version();
    for (int i = 0; i < 5; ++i) tick(*e);
    EXPECT_NE(e->programTex->version(), version) << "drawn every frame";
    EXPECT_EQ(e->programTex->content(), key) << "yet the same picture";
    overlay->corner = solid(4, 4, {0, 0, 0, 255});
    tick(*e);
    EXPECT_NE(e->programTex->content(), key) << "the overlay drew something else";
    uint64_t dark = e->programTex->content();
    overlay->on = false;
    tick(*e);
    EXPECT_NE(e->programTex->content(), dark) << "the overlay went away";
  }
}

// Through a still stretch, an overlay, a new picture, a transition and its end: wherever the
// program's key did not move between frames, its pixels did not either.
TEST_F(ProgramKeys, AnUnmovedKeyAlwaysMeansTheSamePixels) {
  auto e = EngineFixture::make(coveredShow());
  ASSERT_TRUE(e);
  auto still = std::make_shared<Still>();
  still->tex = solid(64, 36, {0, 0, 255, 255});
  still->tex->opaque = true;
  e->pictures["p"] = still;
  auto overlay = std::make_shared<CornerOverlay>();
  overlay->comp = e->comp.get();
  overlay->on = false;
  overlay->corner = solid(4, 4, {255, 255, 255, 255});
  e->programOverlays.push_back([overlay](CommandBuffer& cb, GpuTexture& t) { (*overlay)(cb, t); });
  tick(*e);
  uint64_t key = e->programTex->content();
  std::vector<uint8_t> pixels = e->programTex->readBGRA();
  int kept = 0, moved = 0;
  for (int i = 1; i < 60; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    if (i == 10) overlay->on = true;
    if (i == 20) overlay->corner = solid(4, 4, {0, 255, 0, 255});
    if (i == 25) still->tex = solid(64, 36, {255, 0, 0, 255}), still->tex->opaque = true;
    if (i == 30) e->take();
    if (i == 50) overlay->on = false;
    tick(*e);
    std::vector<uint8_t> now = e->programTex->readBGRA();
    if (e->programTex->content() == key) {
      ++kept;
      ASSERT_EQ(now, pixels);
    } else {
      ++moved;
    }
    key = e->programTex->content();
    pixels = std::move(now);
  }
  EXPECT_GT(kept, 30) << "most frames bring nothing new";
  EXPECT_GE(moved, 6) << "each change and every step of the transition is new";
}
