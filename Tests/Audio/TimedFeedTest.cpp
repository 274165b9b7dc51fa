// A producer that plays on a clock of its own (a video file) stamps when each chunk is due;
// the reader then plays what is due when the block is heard, however much the producer keeps
// buffered ahead (a reader following the fill level would run fast and drift), and a jump in
// the producer's clock (a pause, a loop) is met with silence or a skip, never a slow slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"
#include "Audio/AudioFeedPort.h"
#include "Audio/FeedReader.h"

namespace {
struct Producer {
  AudioFeed& feed;
  double hostOfZero;  // host time at which media time 0 is due
  int64_t written = 0;
  // Writes 1024-frame chunks until `media` seconds are buffered.
  void fillTo(double media) {
    std::vector<float> chunk(2048, 0.25f);
    while (double(written) / 48000 < media) {
      double item = double(written) / 48000;
      feed.stamp(item, hostOfZero + item);
      feed.pushInterleaved(chunk.data(), 1024, 2, 48000);
      written += 1024;
    }
  }
};
}  // namespace

TEST(TimedFeed, playsWhatIsDueWhenHeardWhateverTheFillAndFollowsJumps) {
  AudioFeed feed("timed", 1.5);
  const double latency = 0.02, block = 512.0 / 48000;
  AudioClock::latency = latency;
  Producer p{feed, 100.0};
  FeedReader reader;
  std::vector<float> l(512), r(512);
  double host = 100.0;
  double worst = 0;
  int sounding = 0, silentAfterJump = 0;
  bool jumped = false;
  double jumpAt = 1e9;  // media time from which the later due times hold
  for (int k = 0; k < int(60 / block); ++k, host += block) {
    double media = host - p.hostOfZero;
    if (!jumped && media >= 30) {
      // The producer stood still for 0.2 s: what it writes from now on is due that much later.
      jumped = true;
      jumpAt = double(p.written) / 48000;
      p.hostOfZero += 0.2;
      media -= 0.2;
    }
    p.fillTo(media + 0.5);  // half a second ahead, far above the reader's usual target
    AudioClock::blockHost = host;
    bool got = reader.read(feed, l.data(), r.data(), 512);
    if (jumped && !got) ++silentAfterJump;
    if (!got || host < 100.5) continue;
    ++sounding;
    double heard = feed.heardItem.load();
    // The block that reaches the jump still plays on into what follows it (at most one block).
    if (heard >= jumpAt && silentAfterJump == 0) continue;
    double due = feed.heardHost.load() - (heard < jumpAt - 1e-9 ? 100.0 : p.hostOfZero);
    worst = std::max(worst, std::fabs(heard - due));
  }
  AudioClock::blockHost = 0;
  AudioClock::latency = 0;
  EXPECT_GT(sounding, int(58 / block));
  EXPECT_LT(worst, 4.0 / 48000) << "sound and its due time differ by " << worst * 1000 << " ms";
  EXPECT_NEAR(silentAfterJump * block, 0.2, 2 * block);
  EXPECT_EQ(feed.overflows.load(), 0);
}

// The reader started long after the producer (the output came up late): the ring is full of
// sound whose time has passed, and the producer, which skips what is late, now hands over
// sound due later. The stale sound must give its room back so play resumes on time, and the
// chunks the full ring dropped must not leave their times behind for the chunks that follow.
TEST(TimedFeed, aRingFullOfSoundPastItsTimeMakesRoomAndPlaysOnTime) {
  auto feed = std::make_shared<AudioFeed>("late", 0.5);
  AudioFeedPort port(feed);
  const double latency = 0.02, block = 512.0 / 48000, zero = 100.0;
  AudioClock::latency = latency;
  std::vector<float> chunk(2048, 0.25f), l(512), r(512);
  double next = 0;  // media time of the producer's next chunk
  auto fillTo = [&](double media, double now) {
    next = std::max(next, now - zero);  // the producer skips what is already late
    while (next < media) {
      port.write(chunk.data(), 1024, next, zero + next);
      next += 1024.0 / 48000;
    }
  };
  fillTo(1.0, zero);  // half of it does not fit
  ASSERT_GT(feed->overflows.load(), 0);
  FeedReader reader;
  double host = zero + 2.0, firstSound = 0, worst = 0;
  for (int k = 0; k < int(3 / block); ++k, host += block) {
    fillTo(host - zero + latency + 0.1, host);
    AudioClock::blockHost = host;
    if (!reader.read(*feed, l.data(), r.data(), 512)) continue;
    if (firstSound == 0) firstSound = host;
    worst = std::max(worst, std::fabs(feed->heardItem.load() - (feed->heardHost.load() - zero)));
  }
  AudioClock::blockHost = 0;
  AudioClock::latency = 0;
  ASSERT_GT(firstSound, 0) << "the reader never played";
  EXPECT_LT(firstSound - (zero + 2.0), 0.2) << "play resumed late";
  EXPECT_LT(worst, 4.0 / 48000) << "sound and its due time differ by " << worst * 1000 << " ms";
}

// A chunk the full ring drops leaves no time behind: the position it would have had belongs to
// the next chunk that fits, with that chunk's own time.
TEST(TimedFeed, aDroppedChunkLeavesNoStamp) {
  auto feed = std::make_shared<AudioFeed>("drop", 1024.0 / 48000);
  AudioFeedPort port(feed);
  std::vector<float> chunk(2048, 0.25f);
  port.write(chunk.data(), 1024, 0.0, 100.0);
  port.write(chunk.data(), 1024, 5.0, 105.0);  // no room: dropped
  EXPECT_EQ(feed->overflows.load(), 1);
  feed->rPub.store(1024);  // the reader took the first chunk
  port.write(chunk.data(), 1024, 9.0, 109.0);
  for (int i = 0; i < AudioFeed::kStamps; ++i) {
    if (feed->stampW[size_t(i)].load() != 1024) continue;
    EXPECT_EQ(feed->stampItem[size_t(i)].load(), 9.0) << "a stamp of the dropped chunk";
  }
}

// The output skipped a cycle (or a few): the blocks it plays from then on are heard that much
// later, so they must start that much further into the producer's sound at once, not slide
// there over seconds.
TEST(TimedFeed, followsAJumpOfTheOutputsTimeAtOnce) {
  for (int skipped : {256, 512, 1024, 4096}) {
    SCOPED_TRACE(skipped);
    AudioFeed feed("skip", 1.5);
    AudioClock::latency = 0.02;
    Producer p{feed, 100.0};
    FeedReader reader;
    std::vector<float> l(512), r(512);
    const double block = 512.0 / 48000;
    double host = 100.0, worst = 0;
    for (int k = 0; k < int(4 / block); ++k, host += block) {
      if (k == int(2 / block)) host += skipped / 48000.0;
      p.fillTo(host - p.hostOfZero + 0.5);
      AudioClock::blockHost = host;
      bool got = reader.read(feed, l.data(), r.data(), 512);
      if (host < 100.5) continue;
      ASSERT_TRUE(got) << "block " << k;
      worst = std::max(worst, std::fabs(feed.heardItem.load() - (feed.heardHost.load() - p.hostOfZero)));
    }
    AudioClock::blockHost = 0;
    AudioClock::latency = 0;
    EXPECT_LT(worst, 4.0 / 48000) << "sound and its due time differ by " << worst * 1000 << " ms";
  }
}
