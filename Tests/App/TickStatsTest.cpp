#include <gtest/gtest.h>

#include "App/TickStats.h"

TEST(TickStats, CountsLongTicksAndGaps) {
  TickStats s;
  s.record(10.000, 15);  // first tick: no gap yet
  EXPECT_EQ(s.gapMax, 0);
  s.record(10.016, 25);
  s.record(10.050, 12);  // exactly 12 ms counts in neither
  EXPECT_EQ(s.n, 3);
  EXPECT_EQ(s.over12, 2);
  EXPECT_EQ(s.over20, 1);
  EXPECT_DOUBLE_EQ(s.maxMs, 25);
  EXPECT_NEAR(s.gapMax, 34, 1e-6);
  s.reset();
  EXPECT_EQ(s.n, 0);
  EXPECT_EQ(s.gapMax, 0);
  EXPECT_DOUBLE_EQ(s.lastAt, 10.050);  // kept, so the next gap is measured from it
  s.record(10.060, 1);
  EXPECT_NEAR(s.gapMax, 10, 1e-6);
}
