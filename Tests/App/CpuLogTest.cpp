#include <gtest/gtest.h>

#include "App/CpuLog.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(CpuLog, OneLineEveryFiveSecondsFromFiguresItResets) {
  VirtualTime time;
  LogCapture logs;
  uint64_t frames = 100, shown = 7;
  std::map<std::string, uint64_t> presented{{"pgm", 3}, {"pvw", 1}};
  std::array<uint64_t, 3> draws{5, 50, 10};
  int stageReads = 0, spriteReads = 0;
  TickStats ticks;
  CPUMeter meter;
  CpuLog cpu(CpuLog::Host{.frameCount = [&] { return frames; },
                          .shown = [&] { return shown; },
                          .presented = [&] { return presented; },
                          .draws = [&] { return draws; },
                          .takeStages =
                              [&] {
                                ++stageReads;
                                return std::array<double, 6>{1.5, 2.3, 3, 4, 5, 0.5};
                              },
                          .takeSprites =
                              [&](int64_t& n, double& ms, std::map<std::string, int64_t>& roles) {
                                ++spriteReads;
                                n = 12;
                                ms = 3.4;
                                roles = {{"lower", 10}, {"a-", 1}, {"a", 2}};
                              }},
             ticks, meter);
  cpu.start();
  ticks.record(1000.0, 25);
  frames += 300;
  shown += 150;
  presented = {{"pgm", 3 + 150}, {"pvw", 1}, {"thumbs", 40}};  // thumbnails seen for the first time
  draws = {5 + 150, 50 + 600, 10 + 300};
  time.clock.advance(4.9);
  EXPECT_TRUE(logs.lines().empty());
  time.clock.advance(0.1);
  ASSERT_EQ(logs.lines().size(), 1u);
  std::string line = logs.lines()[0];
  EXPECT_EQ(line.rfind("cpu=", 0), 0u) << line;
  EXPECT_NE(line.find(" ticks=60/s shown=30/s tick max=25.0ms >12ms:1 >20ms:1 gap max=0ms"), std::string::npos) << line;
  EXPECT_NE(line.find(" gap max=0ms presented=pgm:30/s pvw:0/s thumbs:8/s renders="), std::string::npos) << line;
  EXPECT_NE(line.find(" renders=30/s passes=120/s (full-frame 60/s) stages max:"), std::string::npos) << line;
  EXPECT_NE(line.find("stages max: sources 1.5 scenes 2.3 (reflow 0.5) graphics 3.0 rest 4.0 onFrame 5.0"), std::string::npos) << line;
  EXPECT_NE(line.find("sprites=12/5s 3ms a-:1 a:2 lower:10"), std::string::npos) << line;
  EXPECT_EQ(ticks.n, 0);  // read and reset

  time.clock.advance(5.0);
  ASSERT_EQ(logs.lines().size(), 2u);
  EXPECT_NE(logs.lines()[1].find(" ticks=0/s shown=0/s tick max=0.0ms >12ms:0"), std::string::npos) << logs.lines()[1];
  EXPECT_EQ(stageReads, 2);
  EXPECT_EQ(spriteReads, 2);
}

TEST(CpuLog, LineWithoutSpritesEndsAfterTheMilliseconds) {
  CpuLogFigures f;
  std::string line = cpuLogLine(f);
  EXPECT_EQ(line.substr(line.size() - 17), "sprites=0/5s 0ms ") << line;
}
