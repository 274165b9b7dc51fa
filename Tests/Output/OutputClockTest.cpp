// The output with a real engine: while no display link ticks, the output clock ticks the engine
// itself once per output frame; while the link ticks on time at 60 Hz, the clock adds nothing
// and every second tick makes the 30 fps frame, converted on the GPU and encoded. The output
// takes the show's resolution.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Platform/Gpu/GpuContext.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(OutputClock, TicksTheEngineOnlyWhileTheDisplayLinkIsLate) {
  VirtualTime vt;
  TempDir dir;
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
  out.recorder().arm({{"format", "mp4"}, {"segmentMin", 0}, {"audioOnly", false}}, dir.path());  // a consumer
  auto step = [&](double dt) {
    vt.clock.advance(dt);
    GpuContext::shared().poll(true);  // conversions complete as the GPU finishes them
    if (auto enc = out.encoder()) enc->flushQueue();  // and the encoder keeps up, however loaded the machine
  };

  long before = engine->frameCount;
  for (int i = 0; i < 100; ++i) step(0.01);
  EXPECT_NEAR(engine->frameCount - before, 30, 2) << "one engine tick per output frame without a display link";

  before = engine->frameCount;
  int64_t sent = out.framesSent.load();
  for (int i = 0; i < 120; ++i) {
    step(1.0 / 60);
    engine->tick(vt.clock.now());  // the display link at 60 Hz
  }
  EXPECT_NEAR(engine->frameCount - before, 120, 2) << "the clock stays out of an on-time link's way";
  EXPECT_NEAR(out.framesSent.load() - sent, 60, 2) << "every second tick makes an output frame";
  EXPECT_EQ(out.framesSkipped.load(), 0);
  GpuContext::shared().poll(true);
  EXPECT_EQ(out.inGPU(), 0) << "every conversion completed";
  out.recorder().disarm();
  out.stop();
}

TEST(OutputClock, OutputTakesTheShowsResolution) {
  EngineLinks::shared() = EngineLinks{};
  auto engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"320x180","scenes":[]})")));
  ASSERT_TRUE(engine);
  Engine::setShared(engine.get());
  Output out;
  EXPECT_EQ(out.size(), std::make_pair(320, 180));
  Engine::setShared(nullptr);
  EXPECT_EQ(out.size(), std::make_pair(1920, 1080)) << "without an engine";
}
