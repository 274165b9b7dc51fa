// The shared spectrum, the howl finder and the peak measure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Audio/Spectrum.h"

namespace {
std::vector<float> tone(double db, double hz, int n) {
  std::vector<float> x(static_cast<size_t>(n));
  double a = std::pow(10.0, db / 20);
  for (int i = 0; i < n; ++i) x[size_t(i)] = float(a * std::sin(2 * M_PI * hz * i / 48000));
  return x;
}
}  // namespace

TEST(Spectrum, toneInSilenceIsAHowlOnlyWhenLoud) {
  struct Case {
    double db;
    bool howl;
  } cases[] = {{-10, true}, {-35, false}};
  for (auto c : cases) {
    auto x = tone(c.db, 1000, 4096);
    auto s = Spectrum::shared().db(x.data(), 0, 4096, 4096);
    ASSERT_EQ(s.size(), 2048u);
    int h = Spectrum::howl(s, 11.71875);
    if (c.howl) EXPECT_TRUE(h == 85 || h == 86) << h;
    else EXPECT_EQ(h, -1);
  }
}

TEST(Spectrum, silenceFlatAndShortSpectraHaveNoHowl) {
  std::vector<float> silence(4096, 0);
  auto s = Spectrum::shared().db(silence.data(), 100, 4096, 4096);
  for (float v : s) ASSERT_EQ(v, -200);
  EXPECT_EQ(Spectrum::howl(std::vector<float>(60, 0), 11.71875), -1);
  EXPECT_EQ(Spectrum::howl(std::vector<float>(2048, -5), 11.71875), -1);
}

TEST(Spectrum, readsTheNewestSamplesAcrossTheRingsEnd) {
  // A 4096 ring whose newest 1024 samples wrap around position 0 and hold a tone; the rest is silent.
  std::vector<float> ring(4096, 0);
  auto t = tone(-6, 3000, 1024);
  int pos = 300;
  for (int i = 0; i < 1024; ++i) ring[size_t((pos - 1024 + i + 4096) % 4096)] = t[size_t(i)];
  auto s = Spectrum::shared().db(ring.data(), pos, 4096, 1024);
  ASSERT_EQ(s.size(), 512u);
  auto p = Spectrum::peak(s, 3000, 46.875);
  EXPECT_NEAR(p.db, -6 - 6.02 + 20 * std::log10(0.42), 1.5);  // half the amplitude times the window's mean
  EXPECT_GT(p.narrow, 40);
}

TEST(Spectrum, outOfRangeRequestsGiveNothing) {
  std::vector<float> ring(4096, 0.1f);
  struct Case {
    int pos, ringN, n;
  } cases[] = {{0, 4096, 1000}, {0, 4096, 8192}, {0, 4096, 1}, {0, 4096, 0}, {4096, 4096, 1024}, {-1, 4096, 1024}};
  for (auto c : cases) EXPECT_TRUE(Spectrum::shared().db(ring.data(), c.pos, c.ringN, c.n).empty()) << c.n << " " << c.pos;
}

TEST(Spectrum, peakAtZeroLooksUpwardsOnly) {
  std::vector<float> s(100, -80);
  s[0] = -10;
  s[1] = -20;
  s[2] = 0;  // outside bins 0 and 1
  for (int j = 4; j <= 20; ++j) s[size_t(j)] = -60;
  auto p = Spectrum::peak(s, 0, 46.875);
  EXPECT_FLOAT_EQ(p.db, -10);
  EXPECT_FLOAT_EQ(p.narrow, 50);
  EXPECT_FLOAT_EQ(Spectrum::peak({}, 1000, 46.875).db, -200);
}
