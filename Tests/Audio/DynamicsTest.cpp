// The compressor and limiter against a straight per-sample reading of their formulas (in double
// precision, written here): soft knee, hard knee, attack and release, make-up, the look-ahead
// delay and the decay of a reduction after switching off, over blocks longer than the record's
// working block. Also the inline logarithm and exponential they use.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Audio/Dynamics.h"
#include "Audio/FastMath.h"

namespace {
struct Reference {
  double T, W, R, att, rel, makeup;
  bool on;
  double red = 0;
  std::vector<double> dl, dr;
  size_t pos = 0;

  void process(std::vector<float>& l, std::vector<float>& r) {
    for (size_t i = 0; i < l.size(); ++i) {
      if (on) {
        double peak = std::max(std::fabs(double(l[i])), std::fabs(double(r[i])));
        double want = 0;
        if (peak > 0.0001) {
          double x = 20 * std::log10(peak), d = x - T, out;
          if (2 * d < -W) out = x;
          else if (W > 0 && 2 * std::fabs(d) <= W) out = x + (1 / R - 1) * (d + W / 2) * (d + W / 2) / (2 * W);
          else out = T + d / R;
          want = std::max(x - out, 0.0);
        }
        red += (want - red) * (want > red ? att : rel);
      } else if (red > 0) {
        red -= red * rel;
      }
      if (!dl.empty()) {
        double a = dl[pos], b = dr[pos];
        dl[pos] = l[i];
        dr[pos] = r[i];
        l[i] = float(a);
        r[i] = float(b);
        pos = (pos + 1) % dl.size();
      }
      double g = red > 0.0001 ? std::pow(10.0, -red / 20) : 1.0;
      if (on) g *= makeup;
      l[i] = float(l[i] * g);
      r[i] = float(r[i] * g);
    }
  }
};
}  // namespace

TEST(Dynamics, followsItsFormulasSampleBySample) {
  struct Case {
    const char* name;
    float T, W, R, attackMs, releaseMs, makeupDb;
    double lookaheadMs;
    bool offHalfway;
  } cases[] = {
      {"soft knee", -20, 6, 4, 5, 50, 3, 0, false},
      {"hard knee", -12, 0, 8, 1, 100, 0, 0, false},
      {"limiter with look-ahead", -1, 0, 20, 0.05, 30, 0, 6, false},
      {"switched off while reducing", -30, 4, 3, 2, 200, 6, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float att = Dynamics::coefficient(c.attackMs / 1000), rel = Dynamics::coefficient(c.releaseMs / 1000);
    float makeup = std::pow(10.0f, c.makeupDb / 20);
    Dynamics dyn;
    if (c.lookaheadMs > 0) dyn.lookahead(c.lookaheadMs);
    dyn.set(c.T, c.W, c.R, att, rel, makeup, true);
    Reference ref{c.T, c.W, c.R, att, rel, makeup, true};
    ref.dl.assign(size_t(dyn.laN), 0.0);
    ref.dr.assign(size_t(dyn.laN), 0.0);
    double worst = 0;
    // A swelling and fading tone, with silence and a burst, in blocks of uneven sizes.
    int64_t t = 0;
    for (int block : {480, 4096, 1, 3000, 1024, 2500}) {
      if (c.offHalfway && t > 6000) dyn.on = ref.on = false;
      std::vector<float> l(static_cast<size_t>(block)), r(static_cast<size_t>(block));
      for (int i = 0; i < block; ++i, ++t) {
        double env = t < 2000 ? 0.0 : t < 5000 ? 0.9 : 0.1 + 0.5 * std::sin(double(t) / 700);
        l[size_t(i)] = float(env * std::sin(double(t) * 0.05));
        r[size_t(i)] = float(0.7 * env * std::sin(double(t) * 0.031));
      }
      auto rl = l, rr = r;
      dyn.process(l.data(), r.data(), block);
      ref.process(rl, rr);
      for (size_t i = 0; i < l.size(); ++i)
        worst = std::max({worst, std::fabs(double(l[i]) - rl[i]), std::fabs(double(r[i]) - rr[i])});
    }
    EXPECT_LT(worst, 2e-5);
    EXPECT_NEAR(dyn.red, ref.red, 1e-3);
  }
}

TEST(Dynamics, inlineLogAndExpMatchTheLibrary) {
  double worstLog = 0, worstExp = 0;
  for (double x = 1e-7; x < 1e3; x *= 1.001) worstLog = std::max(worstLog, std::fabs(FastMath::log2(float(x)) - std::log2(double(float(x)))));
  for (double y = -60; y < 20; y += 0.0013) worstExp = std::max(worstExp, std::fabs(FastMath::exp2(float(y)) / std::exp2(double(float(y))) - 1));
  EXPECT_LT(worstLog, 3e-6);
  EXPECT_LT(worstExp, 3e-7);
  // Beyond their ranges they hold to the nearest end instead of wrapping.
  EXPECT_EQ(FastMath::log2(0.0f), -126.0f);
  EXPECT_NEAR(FastMath::exp2(-500.0f), std::exp2(-126.0f), 1e-45);
  EXPECT_TRUE(std::isfinite(FastMath::exp2(500.0f)));
}
