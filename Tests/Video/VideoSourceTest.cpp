// The video file source on real clips: it rests on its poster frame, lands frame-exactly on
// its in point, loops or stops at its out point, shows turned clips upright and reports files
// it cannot play.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Engine/Sources/VideoSource.h"
#include "MediaFixtures.h"
#include "Platform/Media/HostTime.h"
#include "Support/TestSupport.h"

namespace {
Source clip(const std::string& path, double in = 0, double out = 0, const std::string& mode = "loop") {
  Source s;
  s.id = "v1";
  s.type = "video";
  s.name = "Clip";
  s.path = path;
  s.inPt = in;
  s.outPt = out;
  s.mode = mode;
  return s;
}

int shownIndex(const VideoSource& v) {
  FramePtr f = v.shownFrame();
  return f ? MediaFixtures::index(*f) : -2;
}

// Runs ticks of 1/30 s on the fake host clock; `each` sees every tick.
void run(VideoSource& v, HostTime::Fake& host, double seconds, const std::function<void()>& each = {}) {
  for (double t = 0; t < seconds; t += 1.0 / 30) {
    host.advance(1.0 / 30);
    QCoreApplication::processEvents();
    TestSupport::waitUntil([&] { return !v.seeking(); }, 10);
    v.checkPoints();
    v.update(host.get());
    if (each) each();
  }
}

// Waits for the first park (poster frame) and ticks until its picture is there.
bool settle(VideoSource& v, HostTime::Fake& host) {
  return TestSupport::waitUntil(
      [&] {
        v.update(host.get());
        return v.parked && !v.seeking() && v.shownFrame();
      },
      20);
}
}  // namespace

TEST(VideoSource, RestsOnItsPosterAndStartsExactlyAtItsInPoint) {
  HostTime::Fake host;
  struct Case {
    double in;
    int poster, start;
  };
  // The poster is a fifth into the span, never more than 5 s after the in point.
  const Case cases[] = {{2.0, 210, 60}, {0.0, 150, 0}, {58.0, 1764, 1740}};
  for (const Case& c : cases) {
    VideoSource v(clip(MediaFixtures::counted(), c.in));
    ASSERT_TRUE(settle(v, host)) << c.in;
    EXPECT_EQ(shownIndex(v), c.poster) << "poster of in point " << c.in;
    v.play(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !v.seeking(); }, 10));
    v.update(host.get());
    EXPECT_EQ(shownIndex(v), c.start) << "start from in point " << c.in;
    EXPECT_TRUE(v.active);
    EXPECT_FALSE(v.parked);
  }
}

TEST(VideoSource, LoopsBackToTheInPoint) {
  HostTime::Fake host;
  VideoSource v(clip(MediaFixtures::counted(), 1.0, 2.0, "loop"));
  ASSERT_TRUE(settle(v, host));
  v.play(true);
  std::vector<int> seen;
  run(v, host, 2.5, [&] { seen.push_back(shownIndex(v)); });
  int loops = 0, low = 1 << 30, high = -1;
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] < seen[i - 1]) {
      ++loops;
      EXPECT_LE(seen[i], 32) << "a loop goes back to the in point";
    }
    low = std::min(low, seen[i]);
    high = std::max(high, seen[i]);
  }
  EXPECT_GE(loops, 1);
  EXPECT_GE(low, 30);
  EXPECT_LE(high, 60) << "never past the out point";
  EXPECT_TRUE(v.playing());
  EXPECT_FALSE(v.ended);
}

TEST(VideoSource, TakeModeStopsAtTheOutPoint) {
  HostTime::Fake host;
  VideoSource v(clip(MediaFixtures::counted(), 1.0, 2.0, "take"));
  ASSERT_TRUE(settle(v, host));
  v.play(true);
  int high = -1;
  run(v, host, 2.0, [&] { high = std::max(high, shownIndex(v)); });
  EXPECT_TRUE(v.ended);
  EXPECT_FALSE(v.playing());
  EXPECT_LE(high, 60);
  EXPECT_GE(shownIndex(v), 59);
  EXPECT_NEAR(v.lastTime, 2.0, 0.04);
}

TEST(VideoSource, TurnedClipIsShownUpright) {
  HostTime::Fake host;
  TestSupport::LogCapture log;
  VideoSource v(clip(MediaFixtures::rotated()));
  ASSERT_TRUE(settle(v, host));
  FramePtr f = v.shownFrame();
  ASSERT_EQ(f->width, 18);
  ASSERT_EQ(f->height, 64);
  EXPECT_GT(MediaFixtures::at(*f, 9, 4).b, 200);
  EXPECT_GT(MediaFixtures::at(*f, 9, 60).r, 200);
  if (TexturePtr t = v.texture()) {
    EXPECT_EQ(t->width(), 18);
    EXPECT_EQ(t->height(), 64);
  }
}

TEST(VideoSource, FilesItCannotPlayGiveAClearStatus) {
  HostTime::Fake host;
  TestSupport::TempDir dir;
  struct Case {
    std::string path;
    const char* status;
  };
  const Case cases[] = {{MediaFixtures::broken(), "could not be read as a video or sound file"},
                        {dir.file("gone.mp4"), "The file is missing."},
                        {"", "The file is missing."}};
  for (const Case& c : cases) {
    VideoSource v(clip(c.path, 1, 3));
    TestSupport::waitUntil(
        [&] {
          v.update(host.get());
          return !v.status().empty();
        },
        10);
    EXPECT_NE(v.status().find(c.status), std::string::npos) << c.path << ": " << v.status();
    // Every operation still works on a source without a picture.
    v.play(true);
    v.checkPoints();
    v.command("restart");
    v.cue();
    v.park();
    v.update(host.get());
    EXPECT_FALSE(v.texture());
    EXPECT_EQ(v.duration(), 0);
  }
}

TEST(VideoSource, SpanAndPosterFollowTheRules) {
  struct Case {
    double in, out, d;
    double spanIn, spanOut, poster;
  };
  const Case cases[] = {
      {10, 0, 60, 10, 60, 15},      // a fifth of 50 is 10, limited to 5
      {0, 0, 8, 0, 8, 1.6},         //
      {59.8, 0, 60, 59.5, 60, 59.6},  // the in point is at least 0.5 s before the end
      {10, 10.2, 60, 10, 60, 15},   // an out point too close to the in point is dropped
      {5, 0, 0.3, 0, 0.3, 0.06},    // too short for an in point
      {3, 0, 0, 3, 0, 3},           // duration unknown: no out point, poster at the in point
  };
  for (const Case& c : cases) {
    auto s = VideoSource::spanOf(c.in, c.out, c.d);
    EXPECT_NEAR(s.in, c.spanIn, 1e-9) << c.in << "/" << c.out << "/" << c.d;
    EXPECT_NEAR(s.out, c.spanOut, 1e-9) << c.in << "/" << c.out << "/" << c.d;
    EXPECT_NEAR(VideoSource::posterOf(s, c.d), c.poster, 1e-9) << c.in << "/" << c.out << "/" << c.d;
  }
}
