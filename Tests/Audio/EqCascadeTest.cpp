// The equaliser's sections run side by side, a frame apart: the result must be what running
// them one after another gives, block after block, at any block length.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Audio/EqCascade.h"

namespace {
// One section at a time, frame by frame, in double: the reference.
void plain(const std::vector<BiquadCoefs>& c, std::vector<double>& st, std::vector<float>& x) {
  for (size_t k = 0; k < c.size(); ++k) {
    double* s = &st[2 * k];
    for (float& v : x) {
      double y = c[k].b0 * double(v) + s[0];
      s[0] = c[k].b1 * double(v) - c[k].a1 * y + s[1];
      s[1] = c[k].b2 * double(v) - c[k].a2 * y;
      v = float(y);
    }
  }
}

BiquadCoefs band(EQBandType t, double f, double q, double g) { return biquadCoefs(t, f, q, g, true); }
}  // namespace

TEST(EqCascade, matchesSectionsRunOneAfterAnother) {
  struct Case {
    const char* name;
    std::vector<BiquadCoefs> bands;
    std::vector<int> blocks;
  } cases[] = {
      {"one bell", {band(EQBandType::bell, 1000, 1, 6)}, {1024, 1024}},
      {"four", {band(EQBandType::lowcut, 90, 0.71, 0), band(EQBandType::lowshelf, 120, 0.71, 4),
                band(EQBandType::bell, 2500, 2, -6), band(EQBandType::highshelf, 8000, 0.71, 3)}, {1024, 480, 7}},
      {"one off", {band(EQBandType::bell, 300, 1, 5), BiquadCoefs{}, band(EQBandType::notch, 1000, 5, 0)}, {512, 512}},
      {"six, short blocks", {band(EQBandType::lowcut, 60, 0.71, 0), band(EQBandType::bell, 200, 1, -3),
                             band(EQBandType::bell, 800, 3, 4), band(EQBandType::notch, 3000, 8, 0),
                             band(EQBandType::highshelf, 6000, 0.71, -4), band(EQBandType::highcut, 15000, 0.71, 0)},
       {1, 2, 3, 4, 5, 100, 0, 2}},
  };
  for (const auto& cs : cases) {
    int m = int(cs.bands.size());
    std::vector<BiquadState> st(static_cast<size_t>(m));
    std::vector<const BiquadCoefs*> cp;
    std::vector<BiquadState*> sp;
    for (int k = 0; k < m; ++k) cp.push_back(&cs.bands[size_t(k)]), sp.push_back(&st[size_t(k)]);
    std::vector<double> refL(size_t(2 * m)), refR(size_t(2 * m));
    uint32_t seed = 12345;
    auto noise = [&] {
      seed = seed * 1664525u + 1013904223u;
      return float(int32_t(seed) >> 8) / float(1 << 23) * 0.5f;
    };
    int at = 0;
    for (int n : cs.blocks) {
      std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        l[size_t(i)] = noise() + 0.3f * float(std::sin((at + i) * 0.05));
        r[size_t(i)] = noise();
      }
      std::vector<float> wl = l, wr = r;
      plain(cs.bands, refL, wl);
      plain(cs.bands, refR, wr);
      EqCascade::run(cp.data(), sp.data(), m, l.data(), r.data(), n);
      for (int i = 0; i < n; ++i) {
        ASSERT_NEAR(l[size_t(i)], wl[size_t(i)], 1e-4) << cs.name << " frame " << at + i;
        ASSERT_NEAR(r[size_t(i)], wr[size_t(i)], 1e-4) << cs.name << " frame " << at + i;
      }
      at += n;
    }
    // The states carried to the next block are the sections' own.
    for (int k = 0; k < m; ++k) {
      EXPECT_NEAR(st[size_t(k)].l1, refL[size_t(2 * k)], 1e-4) << cs.name << " section " << k;
      EXPECT_NEAR(st[size_t(k)].r2, refR[size_t(2 * k + 1)], 1e-4) << cs.name << " section " << k;
    }
  }
}

TEST(EqCascade, switchedOffSectionsPassTheSoundUnchanged) {
  BiquadCoefs off{};
  const BiquadCoefs* c[2] = {&off, &off};
  BiquadState st[2];
  BiquadState* s[2] = {&st[0], &st[1]};
  std::vector<float> l = {0.1f, -0.7f, 1e-30f, 0.25f, 1.0f}, r = {0.5f, 0.0f, -1.0f, 3.0f, -0.2f};
  std::vector<float> l0 = l, r0 = r;
  EqCascade::run(c, s, 2, l.data(), r.data(), int(l.size()));
  EXPECT_EQ(l, l0);
  EXPECT_EQ(r, r0);
}
