// Program audio: the tap's rings, the chunk timeline in silence and with the mixer running,
// and the padding of the last partial chunk when the mixer goes quiet.
#include <gtest/gtest.h>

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
  // The mixer starts: 1500 frames arrive; one chunk goes out, stamped now minus what was buffered.
  got.clear();
  std::vector<float> l(1500, 0.25f), r(1500, 0.25f);
  tap.push(l.data(), r.data(), 1500);
  c.pass(vt.clock.now());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].silence);
  EXPECT_TRUE(c.usingTap());
  EXPECT_DOUBLE_EQ(got[0].pts, vt.clock.now() - 1500.0 / 48000);
  // The mixer goes quiet with 476 frames left: they go out padded, then silence follows on.
  vt.clock.advance(0.3);
  c.pass(vt.clock.now());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[1].silence);
  EXPECT_EQ((*got[1].data)[2 * 475], 0.25f);
  EXPECT_EQ((*got[1].data)[2 * 476], 0.0f);
  vt.clock.advance(0.1);
  c.pass(vt.clock.now());
  ASSERT_GT(got.size(), 2u);
  EXPECT_TRUE(got.back().silence);
  EXPECT_FALSE(c.usingTap());
  EXPECT_DOUBLE_EQ(got[2].pts, got[1].pts + 1024.0 / 48000);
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
