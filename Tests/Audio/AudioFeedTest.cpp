// Facts about the feed ring and its reader: targets, priming, drift following, skipping,
// flushing, sync delay, conversions, refusals and the registry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"
#include "Audio/FeedReader.h"
#include "Support/TestSupport.h"

namespace {
void pushChunk(AudioFeed& feed, int64_t frames, double rate, float value = 0.5f) {
  std::vector<float> chunk(size_t(frames) * 2, value);
  feed.pushInterleaved(chunk.data(), frames, 2, rate);
}

struct Block {
  std::vector<float> l, r;
  explicit Block(int n) : l(size_t(n), 9.0f), r(size_t(n), 9.0f) {}
  bool allZero() const {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i] != 0 || r[i] != 0) return false;
    return true;
  }
};
}  // namespace

TEST(AudioFeed, targetFollowsRateChunkAndDelay) {
  struct Case {
    double rate;
    int64_t chunk;
    int n;
    int64_t delay;
    int64_t target;
  } cases[] = {
      {48000, 480, 512, 0, 1368},       // max(512, 768 + 600)
      {48000, 64, 128, 0, 512},         // the floor
      {44100, 441, 512, 0, 1256},       // trunc(1.5·0.91875·512 + 551.25) = 705 + 551
      {48000, 480, 512, 4800, 6168},    // lip-sync delay adds to the target
      {96000, 960, 512, 4800, 12336},   // delay counted in source frames
  };
  for (const auto& c : cases) {
    AudioFeed feed("t", 1.0);
    pushChunk(feed, c.chunk, c.rate);
    feed.syncDelay = c.delay;
    EXPECT_EQ(FeedReader::target(feed, c.n), c.target) << c.rate << " " << c.chunk << " " << c.delay;
  }
}

TEST(AudioFeed, readerStaysSilentUntilTheTargetFillsThenPlays) {
  AudioFeed feed("prime", 1.5);
  FeedReader reader;
  Block b(512);
  pushChunk(feed, 480, 48000);
  EXPECT_FALSE(reader.read(feed, b.l.data(), b.r.data(), 512));
  EXPECT_TRUE(b.allZero());
  EXPECT_FALSE(reader.running);
  pushChunk(feed, 480, 48000);  // 960 < 1368
  EXPECT_FALSE(reader.read(feed, b.l.data(), b.r.data(), 512));
  pushChunk(feed, 480, 48000);  // 1440 ≥ 1368
  EXPECT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  EXPECT_TRUE(reader.running);
  // The cubic settles on the constant after its four-frame history has filled.
  EXPECT_FLOAT_EQ(b.l[100], 0.5f);
  EXPECT_FLOAT_EQ(b.r[511], 0.5f);
}

TEST(AudioFeed, slowerProducerConsumesItsOwnRateAndYieldsWholeBlocks) {
  AudioFeed feed("441", 1.5);
  FeedReader reader;
  Block b(512);
  int64_t consumedSettled = 0, reads = 0;
  for (int i = 0; i < 400; ++i) {
    pushChunk(feed, 441, 44100);
    if (i % 100 == 99) pushChunk(feed, 30, 44100);  // keeps the fill from starving
    int64_t before = feed.rPriv;
    bool sound = reader.read(feed, b.l.data(), b.r.data(), 512);
    if (i > 200 && sound) {
      consumedSettled += feed.rPriv - before;
      ++reads;
    }
  }
  ASSERT_GT(reads, 100);
  double perRead = double(consumedSettled) / double(reads);
  EXPECT_NEAR(perRead, 512 * 44100.0 / 48000.0, 512 * 44100.0 / 48000.0 * 0.006);
}

TEST(AudioFeed, driftStepNeverDepartsMoreThanHalfAPercent) {
  // A producer 3 % fast piles up; the reader speeds up by at most 0.5 % and skips the rest.
  AudioFeed feed("fast", 1.5);
  FeedReader reader;
  Block b(480);
  for (int i = 0; i < 2000; ++i) {
    pushChunk(feed, 494, 48000);
    int64_t before = feed.rPriv;
    reader.read(feed, b.l.data(), b.r.data(), 480);
    int64_t consumed = feed.rPriv - before;
    int64_t fill = feed.wPub - feed.rPriv;
    EXPECT_LE(fill, std::max<int64_t>(2 * FeedReader::target(feed, 480), FeedReader::target(feed, 480) + 4800) + 494);
    if (consumed < 600) {
      EXPECT_LE(consumed, int64_t(480 * 1.005) + 2);
    }
  }
}

TEST(AudioFeed, aRampComesOutStraightAtEveryRateBlockAndDrift) {
  // The cubic reproduces a straight line exactly, so each output must rise by the step (at
  // most 0.5 % off the producer's ratio): a wrong frame, weight or carried history at a block,
  // pass or ring edge shows as a jump. Some cases wrap the ring; one drifts 700 ppm fast.
  struct Case {
    double rate;
    int n;
    int extraEvery;  // one frame more than the rate every this many reads (0: none)
  } cases[] = {{48000, 1, 0},   {48000, 7, 0},    {48000, 129, 0},  {48000, 1024, 0}, {48000, 480, 3},
               {44100, 480, 0}, {96000, 256, 0},  {192000, 128, 0}, {8000, 1024, 0}};
  for (auto c : cases) {
    AudioFeed feed("ramp", 0.15);
    FeedReader reader;
    double ratio = c.rate / 48000.0, slope = 1e-3 / ratio;
    int64_t written = 0;
    double owed = 0;
    std::vector<float> chunk, outL, outR;
    Block b(c.n);
    for (int read = 0; outL.size() < 12000; ++read) {
      owed += ratio * c.n + (c.extraEvery && read % c.extraEvery == 0 ? 1 : 0);
      int64_t frames = int64_t(owed);
      owed -= double(frames);
      chunk.resize(size_t(frames) * 2);
      for (int64_t j = 0; j < frames; ++j) {
        chunk[size_t(2 * j)] = float(double(written + j) * slope);
        chunk[size_t(2 * j + 1)] = float(-double(written + j) * slope);
      }
      if (frames > 0) feed.pushInterleaved(chunk.data(), frames, 2, c.rate);
      written += frames;
      bool sound = reader.read(feed, b.l.data(), b.r.data(), c.n);
      ASSERT_TRUE(sound || outL.empty()) << c.rate << " " << c.n << " read " << read;
      if (sound) outL.insert(outL.end(), b.l.begin(), b.l.end()), outR.insert(outR.end(), b.r.begin(), b.r.end());
    }
    ASSERT_EQ(reader.underruns, 0);
    int bad = 0;
    // The first outputs still hold the zero history (four frames, more outputs at a low rate).
    for (size_t i = 2 + size_t(4 / ratio); i < outL.size() && bad < 3; ++i) {
      float dl = outL[i] - outL[i - 1], dr = outR[i - 1] - outR[i];
      float tol = 0.006f * 1e-3f + 2e-6f * std::fabs(outL[i]);
      if (std::fabs(dl - 1e-3f) > tol || std::fabs(dr - 1e-3f) > tol) {
        ADD_FAILURE() << c.rate << " " << c.n << " output " << i << ": rises " << dl << " and " << dr;
        ++bad;
      }
    }
    if (c.rate == 48000 && c.n == 1024) EXPECT_GT(feed.rPriv, feed.capacity);  // the ring wrapped
  }
}

TEST(AudioFeed, skipAheadStartsOneFrameAboveTheLimit) {
  // Chunks of 1000 frames: T = 768 + 1250 = 2018, limit = max(4036, 2018 + 4800) = 6818.
  struct Case {
    int64_t extra;
    bool skips;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {150, true}};
  for (auto c : cases) {
    AudioFeed feed("skip", 1.5);  // three quarters of 72000 is far above the limit
    FeedReader reader;
    Block b(512);
    for (int i = 0; i < 6; ++i) pushChunk(feed, 1000, 48000);
    pushChunk(feed, 818 + c.extra, 48000);
    ASSERT_EQ(FeedReader::target(feed, 512), 2018);
    ASSERT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
    EXPECT_EQ(feed.rPriv > 4000, c.skips) << c.extra;
    if (c.skips) {
      EXPECT_NEAR(double(feed.wPub - feed.rPriv), 2018 - 512, 3);
    }
  }
}

TEST(AudioFeed, flushDiscardsEverythingAndReprimes) {
  AudioFeed feed("flush", 1.5);
  FeedReader reader;
  Block b(512);
  for (int i = 0; i < 100; ++i) pushChunk(feed, 480, 48000);  // 1 s
  ASSERT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  feed.flushRequest = true;
  EXPECT_FALSE(reader.read(feed, b.l.data(), b.r.data(), 512));
  EXPECT_TRUE(b.allZero());
  EXPECT_EQ(feed.rPriv, feed.wPub.load());
  EXPECT_FALSE(feed.flushRequest.load());
}

TEST(AudioFeed, syncDelayGrowingSilencesAndShrinkingDropsTheExcess) {
  AudioFeed feed("delay", 1.5);
  FeedReader reader;
  Block b(512);
  for (int i = 0; i < 3; ++i) pushChunk(feed, 480, 48000);
  ASSERT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  feed.syncDelay = 4800;
  pushChunk(feed, 480, 48000);
  EXPECT_FALSE(reader.read(feed, b.l.data(), b.r.data(), 512));
  for (int i = 0; i < 10; ++i) pushChunk(feed, 480, 48000);
  EXPECT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  feed.syncDelay = 0;
  pushChunk(feed, 480, 48000);
  int64_t before = feed.rPriv;
  EXPECT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  EXPECT_GT(feed.rPriv - before, 4000);  // the excess went at once
  EXPECT_LE(feed.wPub - feed.rPriv, FeedReader::target(feed, 512));
}

TEST(AudioFeed, underrunGoesSilentCountsAndWaitsForAFullTarget) {
  AudioFeed feed("under", 1.5);
  FeedReader reader;
  Block b(512);
  for (int i = 0; i < 3; ++i) pushChunk(feed, 480, 48000);
  ASSERT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  int sounding = 0;
  for (int i = 0; i < 5; ++i) sounding += reader.read(feed, b.l.data(), b.r.data(), 512);
  EXPECT_EQ(reader.underruns, 1);
  EXPECT_FALSE(reader.primed);
  pushChunk(feed, 480, 48000);
  EXPECT_FALSE(reader.read(feed, b.l.data(), b.r.data(), 512));  // below the target again
  EXPECT_EQ(reader.underruns, 1);
}

TEST(AudioFeed, writerConversions) {
  AudioFeed feed("conv", 0.1);
  const float mono[] = {0.25f, -0.5f};
  feed.pushInterleaved(mono, 2, 1, 48000);
  const float three[] = {0.1f, 0.2f, 0.3f};
  feed.pushInterleaved(three, 1, 3, 48000);
  const int16_t ints[] = {-32768, 32767};
  feed.pushInt16(ints, 1, 2, 48000);
  const int16_t monoInts[] = {16384};
  feed.pushInt16(monoInts, 1, 1, 48000);
  const float pl[] = {0.7f}, pr[] = {0.8f};
  const float* planes[] = {pl, pr};
  feed.pushPlanar(planes, 2, 1, 48000);
  feed.pushPlanar(planes, 1, 1, 48000);
  struct Expect {
    float l, r;
  } want[] = {{0.25f, 0.25f}, {-0.5f, -0.5f}, {0.1f, 0.2f}, {-1.0f, 32767.0f / 32768.0f}, {0.5f, 0.5f}, {0.7f, 0.8f}, {0.7f, 0.7f}};
  ASSERT_EQ(feed.wPub.load(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(feed.frame(i)[0], want[i].l) << i;
    EXPECT_FLOAT_EQ(feed.frame(i)[1], want[i].r) << i;
  }
}

TEST(AudioFeed, refusesBadChunksAndCountsOverflows) {
  struct Case {
    int64_t frames;
    int channels;
    double rate;
    bool written;
  } cases[] = {
      {10, 2, 48000, true},     {10, 2, 8000, true},   {10, 2, 192000, true}, {0, 2, 48000, false},
      {10, 0, 48000, false},    {10, 2, 7999, false},  {10, 2, 192001, false}, {10, 2, NAN, false},
      {10, 2, INFINITY, false}, {10, 2, 0, false},     {10, 2, -44100, false},
  };
  for (auto c : cases) {
    AudioFeed feed("refuse", 0.1);
    std::vector<float> chunk(size_t(std::max<int64_t>(c.frames, 1)) * 4, 0.1f);
    feed.pushInterleaved(chunk.data(), c.frames, c.channels, c.rate);
    EXPECT_EQ(feed.wPub.load() == c.frames && c.frames > 0, c.written) << c.frames << " " << c.channels << " " << c.rate;
    if (!c.written) {
      EXPECT_EQ(feed.rate.load(), 48000.0);
    }
  }
  AudioFeed small("full", 0.01);  // 480 frames
  pushChunk(small, 400, 48000);
  pushChunk(small, 100, 48000);  // no room: dropped whole
  EXPECT_EQ(small.overflows.load(), 1);
  EXPECT_EQ(small.wPub.load(), 400);
  EXPECT_EQ(small.maxChunk.load(), 400);
}

TEST(AudioFeed, ringWrapsAcrossTheEnd) {
  AudioFeed feed("wrap", 0.01);  // 480 frames
  FeedReader reader;
  std::vector<float> l(512), r(512);
  int64_t pos = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<float> chunk(2 * 100);
    for (int i = 0; i < 100; ++i) chunk[size_t(2 * i)] = chunk[size_t(2 * i + 1)] = float((pos + i) % 7);
    feed.pushInterleaved(chunk.data(), 100, 2, 48000);
    pos += 100;
    // Read raw frames by hand like a writer-side check: the index wraps at capacity.
    EXPECT_FLOAT_EQ(feed.frame(pos - 1)[0], float((pos - 1) % 7));
    feed.rPub = feed.wPub.load();  // a consumer that keeps up
  }
  EXPECT_EQ(feed.overflows.load(), 0);
}

TEST(AudioFeed, heardTimeComesFromTheNewestStampAtOrBeforeTheReadPosition) {
  AudioFeed feed("heard", 1.5);
  FeedReader reader;
  Block b(512);
  AudioClock::blockHost = 50.0;
  AudioClock::latency = 0.01;
  feed.stamp(NAN);  // ignored
  EXPECT_EQ(feed.stampN.load(), 0);
  for (int i = 0; i < 10; ++i) {
    feed.stamp(10.0 + i * 0.01);
    pushChunk(feed, 480, 48000);
  }
  ASSERT_TRUE(reader.read(feed, b.l.data(), b.r.data(), 512));
  int64_t p = feed.rPriv;
  double expectItem = 10.0 + double(p / 480) * 0.01 + double(p % 480) / 48000.0;
  EXPECT_NEAR(feed.heardItem.load(), expectItem, 1e-9);
  EXPECT_NEAR(feed.heardHost.load(), 50.0 + 512.0 / 48000.0 + 0.01, 1e-9);
  AudioClock::blockHost = 0.0;
  AudioClock::latency = 0.0;
}

TEST(AudioFeed, namedFeedsAreSharedAndAnnouncedOnce) {
  int announced = 0;
  AudioFeed::onAppeared().push_back([&](const std::shared_ptr<AudioFeed>& f) {
    if (f->id == "cam-once") ++announced;
  });
  auto a = AudioFeed::named("cam-once");
  auto b = AudioFeed::named("cam-once");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->capacity, 72000);
  EXPECT_EQ(AudioFeed::existing("cam-once").get(), a.get());
  EXPECT_EQ(AudioFeed::existing("nobody"), nullptr);
  TestSupport::waitUntil([&] { return announced > 0; }, 2.0);
  TestSupport::waitUntil([] { return false; }, 0.05);
  EXPECT_EQ(announced, 1);
  AudioFeed::unregister("cam-once");
  EXPECT_EQ(AudioFeed::existing("cam-once"), nullptr);
  EXPECT_NE(AudioFeed::named("cam-once").get(), a.get());  // a guest who joins again starts fresh
  AudioFeed::unregister("cam-once");
  AudioFeed::onAppeared().pop_back();
}
