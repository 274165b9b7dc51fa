#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/DisplayLink/DisplayLink.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(DisplayLink, FiresAtItsRateWithoutDrift) {
  VirtualTime time;
  const double rates[] = {30, 50, 60, 120};
  for (double rate : rates) {
    int frames = 0;
    DisplayLink link([&](double) { ++frames; });
    link.setRate(rate);
    link.start();
    time.clock.advance(10.0);
    EXPECT_NEAR(frames, rate * 10, 1) << rate;
  }
}

TEST(DisplayLink, IgnoresRatesItCannotHold) {
  DisplayLink link([](double) {});
  for (double bad : {0.0, -60.0, 5000.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    link.setRate(bad);
    EXPECT_EQ(link.rate(), 60) << bad;
  }
}

TEST(DisplayLink, StopsFromItsOwnFrameAndNeverBursts) {
  VirtualTime time;
  int frames = 0;
  DisplayLink* self = nullptr;
  DisplayLink link([&](double) {
    if (++frames == 3) self->stop();
  });
  self = &link;
  link.start();
  time.clock.advance(1.0);
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(link.running());
}
