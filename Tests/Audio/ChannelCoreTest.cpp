// The channel chain: smoothing, routing to buses, gate, delay, silence and inaudible
// channels, the stem tap, and parameter hand-over.
#include <gtest/gtest.h>

#include "AudioRig.h"

namespace {
struct Chain {
  FeedSource src;
  AudioChannel ch;
  AudioBuses buses;
  RecordingSink stem;
  int n = 512;

  explicit Chain(const json& fx = json::object(), std::function<float(int64_t)> wave = nullptr)
      : ch("mic1", "Mic", AudioChannel::Kind::mic, 1, false, fx, src.feed) {
    if (wave) src.wave = wave;
    ch.apply({});
    src.prime(n);
  }
  void block(bool write = true) {
    if (write) src.write(n);
    buses.clear(n);
    ch.core->process(n, buses, &stem);
  }
};
}  // namespace

TEST(ChannelCore, faderMovesSmoothlyAndSnaps) {
  Chain c;
  c.block();
  c.block();
  c.ch.gain = 0;
  c.ch.updateFader();
  c.block();
  EXPECT_NEAR(c.ch.core->faderC, 0.49f, 0.01f);
  // The block itself ramps from 1 down: early frames louder than late ones.
  EXPECT_GT(c.buses.progL[10], c.buses.progL[500]);
  int blocks = 1;
  while (c.ch.core->faderC != 0 && blocks < 40) {
    c.block();
    ++blocks;
  }
  EXPECT_EQ(blocks, 15);
}

TEST(ChannelCore, routingDecidesWhichBusesReceiveTheChannel) {
  struct Case {
    json fx;
    int mixMask;
    bool prog, alt1, alt2, alt3, mon, dir, gst, meet;
  } cases[] = {
      {json::object(), 0x01, true, false, false, false, true, false, true, true},
      {{{"route", "monitor"}}, 0x01, false, false, false, false, false, true, false, false},
      {json::object(), 0x05, true, false, true, false, true, false, true, true},
      {{{"monitor", false}, {"toGuests", false}, {"toMeeting", false}}, 0x01, true, false, false, false, false, false, false, false},
  };
  for (const auto& k : cases) {
    Chain c(k.fx);
    ChannelFx::Context ctx;
    ctx.mixMask = uint8_t(k.mixMask);
    c.ch.apply(ctx);
    for (int i = 0; i < 12; ++i) c.block();  // sends that start at 1 have faded out
    auto has = [&](const float* bus) { return peakOf(bus, c.n) > 0.1f; };
    EXPECT_EQ(has(c.buses.progL), k.prog) << k.fx.dump();
    EXPECT_EQ(has(c.buses.altL[0]), k.alt1) << k.fx.dump();
    EXPECT_EQ(has(c.buses.altL[1]), k.alt2) << k.fx.dump();
    EXPECT_EQ(has(c.buses.altL[2]), k.alt3) << k.fx.dump();
    EXPECT_EQ(has(c.buses.monL), k.mon) << k.fx.dump();
    EXPECT_EQ(has(c.buses.dirL), k.dir) << k.fx.dump();
    EXPECT_EQ(has(c.buses.gstL), k.gst) << k.fx.dump();
    EXPECT_EQ(has(c.buses.meetL), k.meet) << k.fx.dump();
  }
}

TEST(ChannelCore, panSendsEverythingToOneSide) {
  struct Case {
    double pan;
    float l, r;
  } cases[] = {{0, 0.5f, 0.5f}, {-100, 1.0f, 0.0f}, {100, 0.0f, 1.0f}};
  for (auto k : cases) {
    Chain c(json{{"pan", k.pan}});
    c.block();
    c.ch.core->snap();  // jump to the target, no ramp
    for (int i = 0; i < 3; ++i) c.block();
    EXPECT_NEAR(c.buses.progL[300], k.l, 1e-5) << k.pan;
    EXPECT_NEAR(c.buses.progR[300], k.r, 1e-5) << k.pan;
  }
}

TEST(ChannelCore, gateOpensAtOnceAndClosesAfterThreeHundredMilliseconds) {
  Chain c(json{{"gate", true}, {"gateDb", -45}}, [](int64_t) { return 0.001f; });  // −60 dBFS: below
  int blocks = 0;
  while (c.ch.core->gateC > 0.99f && blocks < 100) {
    c.block();
    ++blocks;
  }
  EXPECT_EQ(blocks, 14400 / 512 + 1);  // held for 300 ms, then closing
  for (int i = 0; i < 80; ++i) c.block();
  EXPECT_NEAR(c.ch.core->gateC, 0.0316f, 0.001f);
  c.src.wave = [](int64_t) { return 0.1f; };
  for (int i = 0; i < 5; ++i) c.block();  // the louder sound comes after the buffered frames
  EXPECT_GT(c.ch.core->gateC, 0.9f);
}

TEST(ChannelCore, delayOutputsTheInputExactlyLater) {
  auto click = [](int64_t i) { return i == 3000 ? 1.0f : 0.0f; };
  Chain c(json{{"delay", 10}}, click);  // 480 frames
  std::vector<float> in, out;
  for (int b = 0; b < 12; ++b) {
    c.block();
    out.insert(out.end(), c.stem.l.end() - c.n, c.stem.l.end());
  }
  auto at = [](const std::vector<float>& v) { return std::max_element(v.begin(), v.end()) - v.begin(); };
  Chain plain(json::object(), click);
  for (int b = 0; b < 12; ++b) {
    plain.block();
    in.insert(in.end(), plain.stem.l.end() - plain.n, plain.stem.l.end());
  }
  EXPECT_EQ(at(out) - at(in), 480);
}

TEST(ChannelCore, silentFeedStopsAfterFiveReadsAndKeepsTheStemTimeline) {
  Chain c(json{{"comp", true}});
  c.block();
  c.block();
  int64_t pushed = int64_t(c.stem.l.size());
  for (int i = 0; i < 8; ++i) c.block(false);
  EXPECT_EQ(c.ch.core->quiet, 5);
  // Reads that run dry: the underrun read and four more run the chain; then silence blocks.
  EXPECT_GT(int64_t(c.stem.l.size()), pushed);
  EXPECT_GT(c.stem.silences, 0);
  EXPECT_EQ(int64_t(c.stem.l.size()) + c.stem.silences, pushed + 8 * c.n);
}

TEST(ChannelCore, inaudibleChannelAddsNothingButTheStemStillGetsTheFeed) {
  Chain c(json{{"afv", "cam"}});
  for (int i = 0; i < 3; ++i) c.block();
  for (float* bus : c.buses.all) EXPECT_EQ(peakOf(bus, c.n), 0.0f);
  EXPECT_NEAR(c.stem.l.back(), 0.5f, 1e-6);
}

TEST(ChannelCore, parametersArriveWholeAtTheNextBlock) {
  Chain c;
  c.block();
  int64_t seq = c.ch.core->seq;
  c.ch.fx["trim"] = 6;
  c.ch.apply({});
  EXPECT_EQ(c.ch.core->seq, seq);  // nothing changes until the render thread's next block
  c.block();
  EXPECT_EQ(c.ch.core->seq, seq + 1);
  EXPECT_EQ(c.ch.core->seqDone.load(), seq + 1);
  EXPECT_NEAR(c.ch.core->p.trim, 1.99526f, 1e-4);
}

TEST(ChannelCore, compressorReducesALoudSignalByTheRatio) {
  // 0 dBFS sine into threshold −24, ratio 4, hard knee: 18 dB of reduction, −18 dBFS out.
  Chain c(json{{"comp", true}, {"compCfg", {{"threshold", -24}, {"ratio", 4}, {"knee", 0}, {"attack", 1}, {"release", 50}}}},
          sine(1000, 1.0));
  for (int i = 0; i < 40; ++i) c.block();
  EXPECT_NEAR(c.ch.core->compRed.load(), 18.0f, 0.5f);
  EXPECT_NEAR(20 * std::log10(peakOf(c.buses.progL, c.n)), -18.0, 1.0);
}

TEST(ChannelCore, equaliserShapesTheSound) {
  // A 1 kHz bell of −12 dB on a 1 kHz tone lowers it by 12 dB.
  json eq = ChannelFx::eqDefault(json::object());
  eq["bands"][2] = {{"type", "bell"}, {"f", 1000}, {"q", 1}, {"g", -12}, {"on", true}};
  Chain c(json{{"eq", eq}}, sine(1000, 0.5));
  for (int i = 0; i < 20; ++i) c.block();
  EXPECT_NEAR(20 * std::log10(peakOf(c.buses.progL, c.n) / 0.5), -12.0, 0.2);
}
