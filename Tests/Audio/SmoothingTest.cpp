// Facts about the block helpers of the render path.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Audio/Smoothing.h"

TEST(Smoothing, peakIsTheLargestMagnitudeAtAnyLengthAndPassesOverNaN) {
  // The largest value sits in the vector part, in the tail or at the very end; a NaN anywhere
  // is passed over.
  struct Case {
    int n, at;
    float v;
    bool nan;
  } cases[] = {{0, -1, 0, false}, {1, 0, -0.5f, false}, {7, 6, 0.9f, false}, {8, 3, -0.7f, true},
               {9, 8, -0.8f, true}, {1024, 517, 0.25f, true}, {1027, 1026, -2.0f, false}, {16, 15, 0.3f, true}};
  for (auto c : cases) {
    std::vector<float> x(static_cast<size_t>(c.n), 0.0f);
    for (int i = 0; i < c.n; ++i) x[size_t(i)] = 0.01f * float(i % 5) - 0.02f;
    if (c.at >= 0) x[size_t(c.at)] = c.v;
    if (c.nan) x[size_t(c.n / 2 == c.at ? 0 : c.n / 2)] = std::nanf("");
    EXPECT_EQ(Smoothing::peak(x.data(), c.n), c.at >= 0 ? std::fabs(c.v) : 0.0f) << c.n << " " << c.at;
  }
}
