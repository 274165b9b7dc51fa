// The frame tick in virtual time: the order of the hook lists, how timed transitions advance
// and end, the gate of `acceptsTick`, the preview cadence, and frame-driven tick pacing.
#include "EngineFixture.h"
#include "Support/TestSupport.h"

namespace {
struct Ticking : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    e = EngineFixture::make(EngineFixture::threeScenes());
    ASSERT_TRUE(e);
  }
  TestSupport::VirtualTime time;
  std::unique_ptr<Engine> e;
  double now() const { return time.clock.now(); }
};
}  // namespace

TEST_F(Ticking, HookListsRunInTickOrder) {
  e->comp->fullRenders = true;  // every render drawn, the preview on its even frames
  std::vector<std::string> calls;
  e->onTick.push_back([&](double) { calls.push_back("onTick"); });
  e->sceneOverlays.push_back([&](CommandBuffer&, GpuTexture& t, const Scene* s) {
    calls.push_back(std::string("scene ") + (&t == e->previewTex.get() ? "preview " : "program ") + (s ? s->id : "-"));
  });
  e->programOverlays.push_back([&](CommandBuffer&, GpuTexture&) { calls.push_back("programOverlays"); });
  e->onProgramFrame.push_back([&](CommandBuffer&, GpuTexture&) { calls.push_back("onProgramFrame"); });
  e->previewOverlays.push_back([&](CommandBuffer&, GpuTexture&) { calls.push_back("previewOverlays"); });
  e->onFrame.push_back([&] { calls.push_back("onFrame"); });
  e->tick(now());
  std::vector<std::string> want = {"onTick", "scene preview b", "scene program a", "programOverlays", "onProgramFrame", "previewOverlays", "onFrame"};
  EXPECT_EQ(calls, want);
  // Odd frame: no preview render and no preview overlay.
  calls.clear();
  e->tick(now());
  want = {"onTick", "scene program a", "programOverlays", "onProgramFrame", "onFrame"};
  EXPECT_EQ(calls, want);
  EXPECT_EQ(e->frameCount, 2);
}

TEST_F(Ticking, ARefusedTickTouchesNothing) {
  int hooks = 0;
  e->onTick.push_back([&](double) { ++hooks; });
  e->onFrame.push_back([&] { ++hooks; });
  e->acceptsTick = [] { return false; };
  double before = e->frameTime;
  e->tick(now() + 5);
  EXPECT_EQ(hooks, 0);
  EXPECT_EQ(e->frameTime, before);
  EXPECT_EQ(e->tickTime, 0);
  EXPECT_EQ(e->frameCount, 0);
}

TEST_F(Ticking, TimedTransitionAdvancesThenFinishes) {
  e->take();  // fade of 500 ms
  int changes = 0;
  e->onChange.push_back([&] { ++changes; });
  double t0 = e->trans->t0;
  e->tick(t0 + 0.25);
  ASSERT_TRUE(e->trans);
  EXPECT_NEAR(e->trans->p, 0.5, 1e-9);
  EXPECT_EQ(changes, 1);
  e->tick(t0 + 0.1);  // an older host time does not move the frame time back
  EXPECT_NEAR(e->trans->p, 0.5, 1e-9);
  e->tick(t0 + 0.5);
  EXPECT_FALSE(e->trans);
  EXPECT_EQ(e->programId, "b");
  EXPECT_EQ(changes, 3);  // the second tick's onChange, then finish's own
}

TEST_F(Ticking, ZeroMillisecondTransitionFinishesOnTheFirstTick) {
  e->trans = Engine::Trans{now(), false, 0, "wipe", 0};
  e->tick(now() + 0.002);
  EXPECT_FALSE(e->trans);
  EXPECT_EQ(e->programId, "b");
}

TEST_F(Ticking, FullSizePreviewRendersWhileAskedOrDue) {
  e->fullPreview(true);
  e->tick(now());
  EXPECT_EQ(e->fullPreviewRenders, 1);
  int asked = 0;
  e->addFullPreviewDue([&](double) { ++asked; return false; });
  int id = e->addFullPreviewDue([&](double) { ++asked; return true; });
  e->tick(now());  // odd frame: only the due request renders it
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(e->fullPreviewRenders, 2);
  e->removeFullPreviewDue(id);
  EXPECT_EQ(e->fullPreviewDue.size(), 1u);
}

TEST_F(Ticking, FrameArrivalsArePaced) {
  Engine::setShared(e.get());
  struct Case {
    double gap;
    bool transition;
    bool ticks;
  } cases[] = {{0.005, false, false}, {0.020, false, true}, {0.020, true, false}, {0.060, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gap) + (c.transition ? " in a transition" : ""));
    e->trans.reset();
    if (c.transition) e->trans = Engine::Trans{now(), true, 0.3, "fade", 500};
    e->tick(now());
    long frames = e->frameCount;
    time.clock.advance(c.gap);
    Engine::frameArrived();
    EXPECT_EQ(e->frameCount > frames, c.ticks);
  }
  Engine::setShared(nullptr);
}
