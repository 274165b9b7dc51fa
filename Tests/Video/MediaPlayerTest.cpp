// The media layer on real files made by ffmpeg: frame-exact seeks, turned pictures, broken
// files, sound timing and the end point, with the host clock moved by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "MediaFixtures.h"
#include "Platform/Media/FrameGrid.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaPlayer.h"
#include "Support/TestSupport.h"

namespace {
// Records what the player hands to the mixer.
class RecordingSink : public SoundSink {
 public:
  void write(const float* frames, int count, double item, double) override {
    std::lock_guard<std::mutex> g(m);
    chunks.push_back({item, count});
    samples.insert(samples.end(), frames, frames + count * 2);
    if (firstItem < 0) firstItem = item;
  }
  struct Chunk {
    double item;
    int count;
  };
  double readAhead() const override { return ahead; }
  double ahead = 0;
  std::mutex m;
  std::vector<Chunk> chunks;
  std::vector<float> samples;
  double firstItem = -1;
};

bool opened(MediaPlayer& p) {
  return TestSupport::waitUntil([&] { return p.state() != MediaPlayer::State::Opening; }, 20);
}

bool seekTo(MediaPlayer& p, double t) {
  bool done = false;
  p.seek(t, [&](bool) { done = true; });
  return TestSupport::waitUntil([&] { return done; }, 20);
}

// Moves the fake host clock in small steps and lets the sound thread catch up each time.
// Returns the last picture taken.
FramePtr playFor(MediaPlayer& p, HostTime::Fake& host, double seconds, double step = 0.01) {
  FramePtr last;
  for (double t = 0; t < seconds; t += step) {
    host.advance(step);
    double want = p.time(host.get());
    if (FramePtr f = p.frameFor(want)) last = f;  // the engine takes pictures as they come due
    p.nudge();
    TestSupport::waitUntil([&] { return p.soundThrough() >= want || p.rate() == 0; }, 5);
  }
  if (FramePtr f = p.frameFor(p.time(host.get()))) last = f;
  return last;
}
}  // namespace

TEST(MediaPlayer, ReadsWhatTheFileHolds) {
  MediaPlayer p(MediaFixtures::counted(), {}, nullptr);
  ASSERT_TRUE(opened(p));
  ASSERT_EQ(p.state(), MediaPlayer::State::Ready) << p.error();
  MediaInfo i = p.info();
  EXPECT_EQ(i.width, 64);
  EXPECT_EQ(i.height, 36);
  EXPECT_NEAR(i.fps, 30, 0.01);
  EXPECT_NEAR(p.duration(), 62, 0.1);
  EXPECT_TRUE(i.hasVideo);
  EXPECT_TRUE(i.hasSound);
}

TEST(MediaPlayer, SeeksLandOnTheFrameAtTheTarget) {
  MediaPlayer p(MediaFixtures::counted(), {}, nullptr);
  ASSERT_TRUE(opened(p));
  struct Case {
    double t;
    int frame;
  };
  // Between key frames, on one, just before one, backwards, and near the end.
  const Case cases[] = {{2.0, 60}, {3.51, 105}, {0.99, 29}, {1.0, 30}, {47.0 / 30 + 0.01, 47},
                        {0.0, 0},  {10.5, 315}, {59.95, 1798}, {20.0 / 30, 20}};
  for (const Case& c : cases) {
    ASSERT_TRUE(seekTo(p, c.t)) << c.t;
    FramePtr f = p.frameFor(c.t);
    ASSERT_TRUE(f) << "no picture after a seek to " << c.t;
    EXPECT_EQ(MediaFixtures::index(*f), c.frame) << "seek to " << c.t;
    EXPECT_NEAR(f->time, c.frame / 30.0, 0.002);
    EXPECT_NEAR(p.time(HostTime::now()), c.t, 1e-9) << "a paused clock stays at the target";
  }
}

TEST(MediaPlayer, CoarseSeeksStopAtTheFirstPictureNearEnough) {
  MediaPlayer p(MediaFixtures::counted(), {}, nullptr);
  ASSERT_TRUE(opened(p));
  auto landed = [&](double t, double tolerance) {
    bool done = false;
    p.seek(t, [&](bool) { done = true; }, tolerance);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }, 20)) << t;
    EXPECT_NEAR(p.time(HostTime::now()), t, 1e-9) << "the clock holds the target either way";
    FramePtr f = p.frameFor(t);
    return f ? MediaFixtures::index(*f) : -1;
  };
  // A drag takes a picture within its tolerance, decoding no further than the target; the
  // release (no tolerance) lands on the target's own frame.
  bool spared = false;
  for (double t : {2.0, 3.51, 4.1, 10.9, 20.7}) {
    int coarse = landed(t, 0.25), exact = int(std::floor(t * 30 + 1e-6));
    EXPECT_NEAR(coarse / 30.0, t, 0.25 + 1e-6) << t;
    EXPECT_LE(coarse, exact) << t;
    spared |= coarse < exact;
    EXPECT_EQ(landed(t, 0), exact) << t;
  }
  EXPECT_TRUE(spared) << "some coarse seek stopped short of the target";
}

TEST(MediaPlayer, ALaterSeekReplacesAnEarlierOne) {
  MediaPlayer p(MediaFixtures::counted(), {}, nullptr);
  ASSERT_TRUE(opened(p));
  std::vector<bool> results;
  p.seek(30, [&](bool ok) { results.push_back(ok); });
  p.seek(5, [&](bool ok) { results.push_back(ok); });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return results.size() == 2; }, 20));
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  FramePtr f = p.frameFor(5);
  ASSERT_TRUE(f);
  EXPECT_EQ(MediaFixtures::index(*f), 150);
}

TEST(MediaPlayer, TurnedClipComesOutUpright) {
  MediaPlayer p(MediaFixtures::rotated(), {}, nullptr);
  ASSERT_TRUE(opened(p));
  ASSERT_EQ(p.state(), MediaPlayer::State::Ready) << p.error();
  EXPECT_EQ(p.info().rotation, 270);
  ASSERT_TRUE(seekTo(p, 0.5));
  FramePtr f = p.frameFor(0.5);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->width, 18);
  ASSERT_EQ(f->height, 64);
  // The way the ffmpeg program shows it: the stored right half (blue) on top.
  auto top = MediaFixtures::at(*f, 9, 4), bottom = MediaFixtures::at(*f, 9, 60);
  EXPECT_GT(top.b, 200);
  EXPECT_LT(top.r, 50);
  EXPECT_GT(bottom.r, 200);
  EXPECT_LT(bottom.b, 50);
}

TEST(MediaPlayer, FilesThatAreNotMediaFailPlainly) {
  struct Case {
    std::string path;
    const char* says;
  };
  TestSupport::TempDir dir;
  const Case cases[] = {{MediaFixtures::broken(), "could not be read as a video or sound file"},
                        {dir.file("missing.mp4"), "could not be read as a video or sound file"}};
  for (const Case& c : cases) {
    MediaPlayer p(c.path, {}, nullptr);
    ASSERT_TRUE(opened(p));
    EXPECT_EQ(p.state(), MediaPlayer::State::Failed);
    EXPECT_NE(p.error().find(c.says), std::string::npos) << p.error();
    EXPECT_FALSE(p.frameFor(0));
    EXPECT_TRUE(seekTo(p, 3)) << "seeking a failed file still completes";
    p.play();
    EXPECT_FALSE(p.frameFor(1));
  }
}

TEST(MediaPlayer, SoundIsStampedWithItsMediaTime) {
  HostTime::Fake host;
  auto sink = std::make_shared<RecordingSink>();
  MediaPlayer p(MediaFixtures::counted(), {}, sink);
  ASSERT_TRUE(opened(p));
  ASSERT_TRUE(seekTo(p, 0.5));
  p.play();
  playFor(p, host, 1.0);
  std::lock_guard<std::mutex> g(sink->m);
  ASSERT_FALSE(sink->chunks.empty());
  EXPECT_NEAR(sink->firstItem, 0.5, 0.001) << "sound starts at the seek target";
  // The tone starts at 1 s of the file.
  double onset = -1;
  double t = sink->chunks.front().item;
  size_t k = 0;
  for (const auto& c : sink->chunks) {
    for (int i = 0; i < c.count && onset < 0; ++i)
      if (std::fabs(sink->samples[(k + i) * 2]) > 0.05) onset = c.item + i / 48000.0;
    k += c.count;
  }
  (void)t;
  EXPECT_NEAR(onset, 1.0, 0.003);
  // Stamps follow each other without gaps or overlaps.
  for (size_t i = 1; i < sink->chunks.size(); ++i) {
    const auto& a = sink->chunks[i - 1];
    EXPECT_NEAR(sink->chunks[i].item, a.item + a.count / 48000.0, 0.0005);
  }
}

// An output that takes its sound late (a long latency) reads it that much before its time: the
// sound must be handed over ahead of that, or the output would find nothing to play.
TEST(MediaPlayer, SoundIsHandedOverAheadOfTheOutputsLatency) {
  for (double ahead : {0.0, 0.3}) {
    HostTime::Fake host;
    auto sink = std::make_shared<RecordingSink>();
    sink->ahead = ahead;
    MediaPlayer p(MediaFixtures::counted(), {}, sink);
    ASSERT_TRUE(opened(p));
    ASSERT_TRUE(seekTo(p, 1.0));
    p.play();
    playFor(p, host, 0.5);
    double wanted = p.time(host.get()) + ahead + MediaPlayer::Options{}.soundLead;
    p.nudge();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return p.soundThrough() >= wanted; }, 5))
        << "latency " << ahead << ": sound through " << p.soundThrough() << ", wanted " << wanted;
  }
}

TEST(MediaPlayer, StopsAtTheEndPointAndSaysSo) {
  HostTime::Fake host;
  MediaPlayer p(MediaFixtures::counted(), {}, std::make_shared<RecordingSink>());
  ASSERT_TRUE(opened(p));
  int ends = 0;
  p.setOnEnd([&] { ++ends; });
  p.setEnd(2.0);
  ASSERT_TRUE(seekTo(p, 1.8));
  p.play();
  FramePtr last = playFor(p, host, 0.5);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return ends == 1; }, 5));
  EXPECT_EQ(p.rate(), 0);
  EXPECT_DOUBLE_EQ(p.time(host.get()), 2.0);
  ASSERT_TRUE(last);
  EXPECT_EQ(MediaFixtures::index(*last), 60) << "the picture at the end point stays";
}

TEST(MediaPlayer, ShortSoundTrackIsPaddedWithSilenceToTheEnd) {
  HostTime::Fake host;
  auto sink = std::make_shared<RecordingSink>();
  MediaPlayer p(MediaFixtures::shortSound(), {}, sink);
  ASSERT_TRUE(opened(p));
  ASSERT_TRUE(seekTo(p, 0.5));
  p.play();
  playFor(p, host, 2.0);
  std::lock_guard<std::mutex> g(sink->m);
  ASSERT_FALSE(sink->chunks.empty());
  const auto& last = sink->chunks.back();
  EXPECT_GT(last.item + last.count / 48000.0, 2.4) << "the feed keeps going after the track ends";
  for (size_t i = 1; i < sink->chunks.size(); ++i) {
    const auto& a = sink->chunks[i - 1];
    EXPECT_NEAR(sink->chunks[i].item, a.item + a.count / 48000.0, 0.0005) << "chunk " << i;
    EXPECT_LE(sink->chunks[i].count, 4096) << "silence goes out in small chunks";
  }
}

TEST(MediaPlayer, PlayStartsOnTheFrameGridSoEachOutputFrameMeetsOnePicture) {
  HostTime::Fake host(1000.013);  // between two lines of the output's 30 fps grid
  MediaPlayer p(MediaFixtures::counted(), {}, nullptr);
  ASSERT_TRUE(opened(p));
  ASSERT_TRUE(seekTo(p, 2.0));
  p.play();
  const double first = FrameGrid::next(host.get());
  EXPECT_NEAR(p.time(first), 2.0, 1e-9) << "the picture at the play position meets a grid line";
  // Ticks land up to 12 ms before or a few ms after the frame they make: the same pictures.
  const double wobble[] = {-0.012, 0.004, -0.003, 0.009};
  for (int k = 1; k <= 60; ++k) {
    host.set(first + k / 30.0 + wobble[k % 4]);
    FramePtr f;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (f = p.frameFor(p.time(host.get()))) != nullptr; }, 10)) << k;
    EXPECT_EQ(MediaFixtures::index(*f), 60 + k) << "output frame " << k;
  }
}
