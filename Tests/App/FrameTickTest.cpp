#include <gtest/gtest.h>

#include "App/FrameTick.h"
#include "App/RunLog.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
// An engine that only counts, and a window the test shows and hides.
struct Fixture {
  VirtualTime time;
  TempDir dir;
  RunLog journal{dir.path()};
  double lastTick = 0;
  uint64_t frames = 0;
  std::vector<double> hostTimes;
  bool showing = true;
  FrameRateState state;
  FrameTick tick{FrameTick::Host{
                     .hasEngine = [] { return true; },
                     .lastTick = [this] { return lastTick; },
                     .tick =
                         [this](double host) {
                           lastTick = Clock::shared().now();
                           hostTimes.push_back(host);
                           ++frames;
                         },
                     .frameCount = [this] { return frames; },
                     .hasWindow = [] { return true; },
                     .state =
                         [this] {
                           FrameRateState s = state;
                           s.windowShowing = showing;
                           return s;
                         },
                 },
                 journal};
  std::string log() { return readFile(journal.logPath()); }
};
}  // namespace

TEST(FrameTick, TicksTheEngineAtTheCappedRate) {
  Fixture f;
  f.state.screenMaxFps = 60;
  f.tick.start();
  f.time.clock.advance(1.0);
  EXPECT_NEAR(static_cast<double>(f.frames), 60, 1);
  ASSERT_FALSE(f.hostTimes.empty());
  EXPECT_GT(f.hostTimes.back(), f.tick.lastLinkAt());  // the link passes when the frame will show

  // Hidden window, nothing running: the cap drops to 30 at the next multiple of 30 frames.
  f.showing = false;
  f.time.clock.advance(1.0);
  uint64_t before = f.frames;
  f.time.clock.advance(2.0);
  EXPECT_NEAR(static_cast<double>(f.frames - before), 60, 1);
  EXPECT_EQ(f.tick.link()->rate(), 30);
}

TEST(FrameTick, NeverTicksWithin8msOfAnotherTick) {
  Fixture f;
  f.tick.start();
  f.lastTick = Clock::shared().now() - 0.005;  // another tick source ticked 5 ms ago
  f.tick.frame(Clock::shared().now());
  EXPECT_EQ(f.frames, 0u);
  EXPECT_EQ(f.tick.stats().n, 0);
  EXPECT_DOUBLE_EQ(f.tick.lastLinkAt(), Clock::shared().now());
  f.lastTick = Clock::shared().now() - 0.008;
  f.tick.frame(Clock::shared().now());
  EXPECT_EQ(f.frames, 1u);
  EXPECT_EQ(f.tick.stats().n, 1);
}

TEST(FrameTick, WatchdogRestartsAQuietLinkAndJournalsIt) {
  Fixture f;
  f.tick.start();
  f.tick.watch();
  f.time.clock.advance(3.0);
  EXPECT_EQ(f.log().find("display link quiet"), std::string::npos);

  f.tick.link()->stop();  // the link stops firing
  uint64_t stalledAt = f.frames;
  f.time.clock.advance(1.15);
  EXPECT_EQ(f.frames, stalledAt);
  f.time.clock.advance(1.1);  // 1.2 s quiet plus the next watchdog check
  EXPECT_NE(f.log().find("display link quiet 2.0 s: started again"), std::string::npos) << f.log();
  EXPECT_TRUE(f.tick.link()->running());
  uint64_t restartedAt = f.frames;
  EXPECT_GT(restartedAt, stalledAt);  // one frame rendered at once
  f.time.clock.advance(1.0);
  EXPECT_NEAR(static_cast<double>(f.frames - restartedAt), 60, 2);
}

TEST(FrameTick, WatchdogLeavesAHiddenWindowAlone) {
  Fixture f;
  f.tick.start();
  f.tick.watch();
  f.showing = false;
  f.tick.link()->stop();
  f.time.clock.advance(5.0);
  EXPECT_EQ(f.log().find("display link quiet"), std::string::npos);
  EXPECT_FALSE(f.tick.link()->running());
}

TEST(FrameTick, WakeAndScreenChangesMakeANewLink) {
  Fixture f;
  f.tick.start();
  DisplayLink* first = f.tick.link();
  f.tick.screenChanged();
  EXPECT_NE(f.tick.link(), first);
  EXPECT_TRUE(f.tick.link()->running());
  DisplayLink* second = f.tick.link();
  f.tick.woke();
  f.time.clock.advance(0.4);
  EXPECT_EQ(f.tick.link(), second);
  f.time.clock.advance(0.2);
  EXPECT_NE(f.tick.link(), second);
}

TEST(FrameTick, TestTickerStepsInOnlyWhenTheEngineIsQuiet) {
  Fixture f;
  f.tick.startTestTicker();
  f.time.clock.advance(1.0);
  // With nothing else ticking, the ticker runs every other 1/30 s slot (more than 0.06 s apart).
  EXPECT_GE(f.frames, 10u);
  EXPECT_LE(f.frames, 16u);
  f.tick.start();  // now the link ticks at 60: the ticker stays out
  f.time.clock.advance(0.5);
  uint64_t at = f.frames;
  f.time.clock.advance(1.0);
  EXPECT_NEAR(static_cast<double>(f.frames - at), 60, 1);
}
