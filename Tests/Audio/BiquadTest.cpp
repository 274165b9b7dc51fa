// Equaliser sections: magnitudes at chosen frequencies, pass-through and clamping.
#include <gtest/gtest.h>

#include <cmath>

#include "Audio/Biquad.h"

TEST(Biquad, magnitudesAtChosenFrequencies) {
  struct Case {
    EQBandType type;
    double f, q, g, at, wantDb, tol;
  } cases[] = {
      {EQBandType::bell, 1000, 1, 6, 1000, 6.0, 0.01},
      {EQBandType::bell, 1000, 1, 6, 20, 0.0, 0.02},
      {EQBandType::bell, 1000, 1, -12, 1000, -12.0, 0.01},
      {EQBandType::bell, 4000, 1, 6, 200, 0.0, 0.05},
      {EQBandType::lowshelf, 120, 0.71, 12, 20, 12.0, 0.3},
      {EQBandType::lowshelf, 120, 0.71, 12, 120, 6.0, 0.05},  // half the gain at the corner
      {EQBandType::lowshelf, 120, 0.71, 12, 10000, 0.0, 0.05},
      {EQBandType::highshelf, 8000, 0.71, -6, 8000, -3.0, 0.05},
      {EQBandType::highshelf, 8000, 0.71, -6, 100, 0.0, 0.05},
      {EQBandType::lowcut, 90, 0.71, 0, 90, 0.71, 0.02},  // the cut's q is a resonance in dB
      {EQBandType::lowcut, 90, 0.71, 0, 2000, 0.0, 0.05},
      {EQBandType::highcut, 5000, 0, 0, 5000, 0.71, 0.02},  // q 0 reads as 0.71
      {EQBandType::highcut, 5000, 0.71, 0, 100, 0.0, 0.02},
      {EQBandType::notch, 1000, 5, 0, 500, 0.0, 0.3},
  };
  for (const auto& c : cases) {
    BiquadCoefs k = biquadCoefs(c.type, c.f, c.q, c.g, true);
    EXPECT_NEAR(biquadMagnitudeDb(k, c.at), c.wantDb, c.tol) << EQBand::name(c.type) << " " << c.f << " at " << c.at;
  }
  EXPECT_LT(biquadMagnitudeDb(biquadCoefs(EQBandType::lowcut, 90, 0.71, 0, true), 10), -30);
  EXPECT_LT(biquadMagnitudeDb(biquadCoefs(EQBandType::notch, 1000, 5, 0, true), 1000), -60);
  EXPECT_LT(biquadMagnitudeDb(biquadCoefs(EQBandType::highcut, 2000, 0.71, 0, true), 16000), -30);
}

TEST(Biquad, bandsThatChangeNothingArePassThrough) {
  EXPECT_TRUE(biquadCoefs(EQBandType::bell, 1000, 1, 6, false).passThrough());
  EXPECT_TRUE(biquadCoefs(EQBandType::lowcut, 90, 0.71, 0, false).passThrough());
  EXPECT_TRUE(biquadCoefs(EQBandType::bell, 1000, 1, 0, true).passThrough());
  EXPECT_FALSE(biquadCoefs(EQBandType::bell, 1000, 1, 0.5, true).passThrough());
  EXPECT_FALSE(biquadCoefs(EQBandType::lowcut, 90, 0.71, 0, true).passThrough());
}

TEST(Biquad, valuesOutsideTheRangeAreClamped) {
  auto same = [](BiquadCoefs a, BiquadCoefs b) {
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
  };
  EXPECT_TRUE(same(biquadCoefs(EQBandType::bell, 10, 1, 6, true), biquadCoefs(EQBandType::bell, 20, 1, 6, true)));
  EXPECT_TRUE(same(biquadCoefs(EQBandType::bell, NAN, 1, 6, true), biquadCoefs(EQBandType::bell, 20000, 1, 6, true)));
  EXPECT_TRUE(same(biquadCoefs(EQBandType::bell, 1000, 0, 6, true), biquadCoefs(EQBandType::bell, 1000, 0.71, 6, true)));
  EXPECT_TRUE(same(biquadCoefs(EQBandType::bell, 1000, 40, 6, true), biquadCoefs(EQBandType::bell, 1000, 18, 6, true)));
  EXPECT_TRUE(same(biquadCoefs(EQBandType::bell, 1000, 0.01, 6, true), biquadCoefs(EQBandType::bell, 1000, 0.1, 6, true)));
  EXPECT_TRUE(same(biquadCoefs(EQBandType::lowshelf, 100, 1, 30, true), biquadCoefs(EQBandType::lowshelf, 100, 1, 18, true)));
  EXPECT_TRUE(same(biquadCoefs(EQBandType::highcut, 100, 1, 30, true), biquadCoefs(EQBandType::highcut, 100, 1, 0, true)));
  EXPECT_EQ(EQBand::type("nonsense"), EQBandType::bell);
  EXPECT_EQ(EQBand::type("highcut"), EQBandType::highcut);
}
