// Program loudness on the broadcast test signals (made here): our K-weighting, 100 ms blocks
// and gating agree with an independent meter within 0.1 LU, and with the nominal values.
#include <gtest/gtest.h>
#include <ebur128.h>

#include <cmath>
#include <vector>

#include "Audio/Loudness.h"
#include "Audio/Mixer.h"
#include "AudioRig.h"

namespace {
struct Segment {
  double dbfs, seconds;
};

// A stereo 1 kHz sine whose level steps through the segments.
std::vector<float> tone(const std::vector<Segment>& segments, double hz = 1000) {
  std::vector<float> out;
  int64_t i = 0;
  for (auto s : segments) {
    double a = std::pow(10.0, s.dbfs / 20);
    int64_t frames = int64_t(s.seconds * 48000);
    for (int64_t k = 0; k < frames; ++k, ++i) {
      float v = float(a * std::sin(2 * M_PI * hz * double(i) / 48000));
      out.push_back(v);
      out.push_back(v);
    }
  }
  return out;
}

struct Measured {
  double i, m, s;
};

Measured ours(const std::vector<float>& stereo) {
  KWeight kw;
  LoudnessMeter meter;
  std::vector<float> l(1024), r(1024);
  size_t frames = stereo.size() / 2;
  for (size_t at = 0; at < frames; at += 1024) {
    int n = int(std::min<size_t>(1024, frames - at));
    for (int k = 0; k < n; ++k) {
      l[size_t(k)] = stereo[2 * (at + size_t(k))];
      r[size_t(k)] = stereo[2 * (at + size_t(k)) + 1];
    }
    kw.process(l.data(), r.data(), n);
    meter.take(kw);
  }
  return {meter.values().i, meter.values().m, meter.values().s};
}

Measured reference(const std::vector<float>& stereo) {
  ebur128_state* st = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_S);
  ebur128_add_frames_float(st, stereo.data(), stereo.size() / 2);
  Measured m{};
  ebur128_loudness_global(st, &m.i);
  ebur128_loudness_momentary(st, &m.m);
  ebur128_loudness_shortterm(st, &m.s);
  ebur128_destroy(&st);
  return m;
}
}  // namespace

TEST(Loudness, broadcastTestSignalsAgreeWithAnIndependentMeter) {
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    double nominal;
  } cases[] = {
      {"-23 dBFS 20 s", {{-23, 20}}, -23},
      {"-33 dBFS 20 s", {{-33, 20}}, -33},
      {"-36/-23/-36", {{-36, 10}, {-23, 60}, {-36, 10}}, -23},
      {"-72/-36/-23/-36/-72", {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23},
      {"-26/-20/-26", {{-26, 20}, {-20, 20.1}, {-26, 20}}, -23},
  };
  for (const auto& c : cases) {
    auto signal = tone(c.segments);
    Measured a = ours(signal), b = reference(signal);
    EXPECT_NEAR(a.i, b.i, 0.1) << c.name;
    EXPECT_NEAR(a.i, c.nominal, 0.1) << c.name;
    EXPECT_NEAR(a.m, std::max(b.m, -70.0), 0.1) << c.name;  // our display floor is −70
    EXPECT_NEAR(a.s, std::max(b.s, -70.0), 0.1) << c.name;
  }
}

TEST(Loudness, momentaryBuildsUpOverFourBlocksAndSilenceKeepsTheIntegrated) {
  LoudnessMeter m;
  double p = std::pow(10.0, (-20 + 0.691) / 10);  // a block at −20 LUFS
  m.add(p);
  EXPECT_NEAR(m.values().m, -20, 1e-9);
  m.add(0);
  EXPECT_NEAR(m.values().m, -20 - 10 * std::log10(2.0), 1e-9);
  m.add(0);
  m.add(0);
  m.add(0);
  EXPECT_EQ(m.values().m, -70);
  double integrated = m.values().i;
  for (int k = 0; k < 100; ++k) m.add(0);
  EXPECT_EQ(m.values().i, integrated);
  m.reset();
  EXPECT_EQ(m.values().i, -70);
}

TEST(Loudness, blocksOfInfiniteOrUndefinedPowerReadAsSilence) {
  for (double broken : {double(INFINITY), std::nan("")}) {
    LoudnessMeter m;
    for (int k = 0; k < 4; ++k) m.add(broken);
    EXPECT_EQ(m.values().m, -70);
    EXPECT_EQ(m.values().s, -70);
    EXPECT_EQ(m.values().i, -70);
  }
}

TEST(Loudness, theMixerMeasuresTheStreamMix) {
  Mixer mixer;
  FeedSource src;
  src.wave = sine(1000, std::pow(10.0, -23 / 20.0));
  AudioChannel ch("mic", "Mic", AudioChannel::Kind::mic, 1, false, json::object(), src.feed);
  ch.apply({});
  src.prime(1024);
  MixTable t;
  t.channels.push_back({ch.core, nullptr});
  mixer.publish(std::make_shared<MixTable>(t));
  LoudnessMeter meter;
  std::vector<float> l(1024), r(1024);
  for (int k = 0; k < 48000 * 10 / 1024; ++k) {
    src.write(1024);
    mixer.render(l.data(), r.data(), 1024, 0);
    meter.take(mixer.kw);
  }
  EXPECT_NEAR(meter.values().s, -23, 0.1);
  EXPECT_NEAR(meter.values().i, -23, 0.1);
}
