// The output clock with a real engine: while no display link ticks, the clock ticks the engine
// itself once per output frame; while the link ticks on time, the clock adds nothing.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Output/Output.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(OutputClock, TicksTheEngineOnlyWhileTheDisplayLinkIsLate) {
  VirtualTime vt;
  EngineLinks::shared() = EngineLinks{};
  auto engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36",
    "scenes":[{"id":"a","name":"A","bg":{"type":"color","color":"#ff0000"}}],"programId":"a"})")));
  ASSERT_TRUE(engine);
  Engine::setShared(engine.get());
  struct Unshare {
    ~Unshare() { Engine::setShared(nullptr); }
  } unshare;
  Output out;
  out.sizeOverride = std::make_pair(64, 48);
  ASSERT_TRUE(out.start(1000));

  long before = engine->frameCount;
  for (int i = 0; i < 100; ++i) vt.clock.advance(0.01);
  EXPECT_NEAR(engine->frameCount - before, 30, 2) << "one engine tick per output frame without a display link";

  before = engine->frameCount;
  for (int i = 0; i < 60; ++i) {
    vt.clock.advance(1.0 / 60);
    engine->tick(vt.clock.now());  // the display link at 60 Hz
  }
  EXPECT_NEAR(engine->frameCount - before, 60, 2) << "the clock stays out of an on-time link's way";
  out.stop();
}
