// Program audio: the tap's rings, the chunk timeline in silence and with the mixer running,
// and the padding of the last partial chunk when the mixer goes quiet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Output/Audio/AudioChunker.h"
#include "Output/Audio/ProgramAudioTap.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(ProgramAudioTap, DropsWholeSlicesWhenFullAndIgnoresBadRows) {
  ProgramAudioTap tap;
  std::vector<float> l(60000, 0.5f), r(60000, -0.5f), out;
  tap.push(l.data(), r.data(), 100);
  EXPECT_EQ(tap.drain(out, 1000), 0);  // disabled: ignored
  tap.enabled = true;
  tap.push(l.data(), r.data(), 60000);
  tap.push(l.data(), r.data(), 60000);  // no room: dropped whole
  EXPECT_EQ(tap.overflows.load(), 1);
  EXPECT_EQ(tap.drain(out, 100000), 60000);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[1], -0.5f);
  tap.pushAlt(0, l.data(), r.data(), 10);
  tap.pushAlt(4, l.data(), r.data(), 10);
  tap.pushAlt(2, l.data(), r.data(), 10);
  EXPECT_FALSE(tap.drainAlt(2, 11, out));
  EXPECT_TRUE(tap.drainAlt(2, 10, out));
  EXPECT_FALSE(tap.drainAlt(1, 1, out));
}

TEST(AudioChunker, SilenceKeepsPaceThenTapAudioThenPaddedRemainder) {
  VirtualTime vt;
  ProgramAudioTap tap;
  tap.enabled = true;
  std::vector<AudioChunk> got;
  double t0 = vt.clock.now();
  AudioChunker c(tap, t0, [&](const AudioChunk& ch) { got.push_back(ch); });
  vt.clock.advance(0.1);
  c.pass(vt.clock.now());
  ASSERT_EQ(got.size(), 4u);  // 4800 frames due: four whole chunks
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i].silence);
    EXPECT_EQ(got[i].frames, 1024);
    EXPECT_DOUBLE_EQ(got[i].pts, t0 + double(i) * 1024 / 48000);
  }
  EXPECT_FALSE(c.usingTap());
  // The mixer starts: 1500 frames arrive, the last of them due now. The sound goes on where the
  // silence stopped (consumers count frames from their first chunk): the frames due before that
  // were already sent as silence and are left out.
  got.clear();
  const double silenceEnd = t0 + 4096.0 / 48000;
  std::vector<float> l(1500), r(1500);
  for (int i = 0; i < 1500; ++i) l[size_t(i)] = r[size_t(i)] = float(i + 1);
  tap.push(l.data(), r.data(), 1500);
  c.pass(vt.clock.now());
  EXPECT_TRUE(got.empty()) << "less than a chunk after the silence";
  EXPECT_TRUE(c.usingTap());
  vt.clock.advance(0.02);
  std::vector<float> l2(960, 0.25f), r2(960, 0.25f);
  tap.push(l2.data(), r2.data(), 960);
  c.pass(vt.clock.now());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].silence);
  EXPECT_DOUBLE_EQ(got[0].pts, silenceEnd);
  const int overlap = 1500 - 704;  // frames due before the silence ended
  EXPECT_EQ((*got[0].data)[0], float(overlap + 1)) << "the first frame is the one due at the chunk's time";
  // The mixer goes quiet with 640 frames left: they go out padded, then silence follows on.
  for (int i = 0; i < 60; ++i) {  // the thread passes every 5 ms
    vt.clock.advance(0.005);
    c.pass(vt.clock.now());
  }
  ASSERT_GE(got.size(), 2u);
  EXPECT_FALSE(got[1].silence);
  EXPECT_EQ((*got[1].data)[2 * 639], 0.25f);
  EXPECT_EQ((*got[1].data)[2 * 640], 0.0f);
  vt.clock.advance(0.05);
  c.pass(vt.clock.now());
  ASSERT_GT(got.size(), 2u);
  EXPECT_TRUE(got.back().silence);
  EXPECT_FALSE(c.usingTap());
  EXPECT_DOUBLE_EQ(got[2].pts, got[1].pts + 1024.0 / 48000);
}

// The mixer stops for a while and comes back: the chunks stay one unbroken timeline and every
// frame of sound goes out at the chunk time of the moment the mixer placed it, however the
// pause came about. Frames carry their mixer index, so where each one landed can be read back.
TEST(AudioChunker, SoundKeepsItsTimeAcrossAPause) {
  struct Case {
    const char* name;
    double pause;
    bool wholeProcess;  // this thread stood still too (the process was stopped)
    bool catchUp;       // the device renders the missed time at once; else it starts afresh
  };
  const Case cases[] = {
      {"device catches up after a short stop of the process", 0.35, true, true},
      {"device starts afresh after a long stop of the process", 0.7, true, false},
      {"device alone stops and starts afresh", 0.6, false, false},
      {"device alone stops briefly and starts afresh", 0.04, false, false},
      {"device skips one cycle", 512 / 48000.0, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VirtualTime vt;
    ProgramAudioTap tap;
    tap.enabled = true;
    std::vector<AudioChunk> got;
    AudioChunker c(tap, vt.clock.now(), [&](const AudioChunk& ch) { got.push_back(ch); });
    const int block = 512;
    const double period = block / 48000.0;
    std::vector<std::pair<int64_t, double>> segments;  // first mixer frame, its time
    int64_t index = 0;
    double host = vt.clock.now();
    std::vector<float> l(block), r(block);
    auto render = [&] {
      if (segments.empty() || segments.back().second + double(index - segments.back().first) / 48000 != host)
        segments.push_back({index, host});
      for (int i = 0; i < block; ++i) l[size_t(i)] = r[size_t(i)] = float(++index);
      tap.push(l.data(), r.data(), block, host);
      host += period;
    };
    auto timeOf = [&](int64_t frame) {  // mixer time of a frame index
      auto s = std::prev(std::upper_bound(segments.begin(), segments.end(), std::make_pair(frame, 1e18)));
      return s->second + double(frame - s->first) / 48000;
    };
    const double stopAt = vt.clock.now() + 2.0, end = vt.clock.now() + 5.0;
    bool stopped = false;
    while (vt.clock.now() < end) {
      double t = vt.clock.now();
      if (!stopped && t >= stopAt) {
        stopped = true;
        if (k.wholeProcess) {
          vt.clock.advance(k.pause);
          if (!k.catchUp) host = vt.clock.now();
          c.pass(vt.clock.now());  // this thread wakes before the device does
        } else {
          for (double s = 0; s < k.pause; s += 0.005) {
            vt.clock.advance(0.005);
            c.pass(vt.clock.now());
          }
          host = vt.clock.now();
        }
        continue;
      }
      while (host < vt.clock.now() + 0.01) render();  // the device keeps a block or two ahead
      c.pass(vt.clock.now());
      vt.clock.advance(0.005);
    }
    ASSERT_GT(got.size(), 200u);
    double worst = 0;
    for (size_t i = 1; i < got.size(); ++i) {
      ASSERT_NEAR(got[i].pts, got[i - 1].pts + 1024.0 / 48000, 1e-6) << "chunk " << i << " breaks the timeline";
      if (got[i].silence) continue;
      for (int f = 0; f < got[i].frames; ++f) {
        float v = (*got[i].data)[size_t(f) * 2];
        if (v == 0) continue;
        worst = std::max(worst, std::fabs(timeOf(int64_t(v) - 1) - (got[i].pts + f / 48000.0)));
      }
    }
    EXPECT_LT(worst, 0.0011) << "sound moved from its time by " << worst * 1000 << " ms";
  }
}

TEST(AudioChunk, MixPicksAStreamMixWhenPresent) {
  AudioChunk c = AudioChunk::silent(1024, 5);
  auto alt = std::make_shared<std::vector<float>>(2048, 1.0f);
  c.alts[2] = alt;
  EXPECT_EQ(c.mix(0).alts.size(), 1u);
  EXPECT_EQ(c.mix(1).data, c.data);
  auto m = c.mix(2);
  EXPECT_EQ(m.data, alt);
  EXPECT_TRUE(m.alts.empty());
  EXPECT_EQ(m.pts, 5);
}
