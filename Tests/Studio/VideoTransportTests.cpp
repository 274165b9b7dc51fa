// The on-air transport's time text: minutes and seconds only, whole seconds.
#include <gtest/gtest.h>

#include <cmath>

#include "Studio/Sheets/VideoTransport.h"

TEST(VideoTransport, Clock) {
  const std::pair<double, const char*> cases[] = {{75.4, "1:15"}, {3725, "62:05"}, {0, "0:00"}, {-4, "0:00"}, {NAN, "0:00"}, {9.99, "0:09"}};
  for (auto [secs, text] : cases) EXPECT_EQ(VideoTransport::clock(secs).toStdString(), text) << secs;
}
