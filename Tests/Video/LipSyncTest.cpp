// Picture and sound of a playing video stay together: the sound goes through a real feed and
// feed reader whose output clock is faked, the picture through the video source's ticks, and
// at every tick the picture's media time and the media time being heard differ by less than
// one frame, over a minute of playback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"
#include "Audio/AudioFeedPort.h"
#include "Audio/FeedReader.h"
#include "Engine/Sources/VideoSource.h"
#include "MediaFixtures.h"
#include "Platform/Media/HostTime.h"
#include "Support/TestSupport.h"

namespace {
// Yields until `done`, at most a few seconds of real time (the media threads catch up).
bool spin(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents();
    std::this_thread::yield();
  }
  return true;
}
}  // namespace

TEST(LipSync, PictureAndSoundStayWithinOneFrameOverAMinute) {
  HostTime::Fake host;
  auto feed = std::make_shared<AudioFeed>("v1", 1.5);
  SoundFeed::install([feed](const std::string&) { return std::make_shared<AudioFeedPort>(feed); });
  Source s;
  s.id = "v1";
  s.type = "video";
  s.path = MediaFixtures::counted();
  VideoSource v(s);
  SoundFeed::install(nullptr);
  ASSERT_TRUE(TestSupport::waitUntil(
      [&] {
        v.update(host.get());
        return v.parked && !v.seeking();
      },
      20));
  v.play(true);
  ASSERT_TRUE(spin([&] { return !v.seeking(); }));

  // An output this late would put the sound four frames behind a picture left alone.
  AudioClock::latency.store(0.1);
  FeedReader reader;
  std::vector<float> left(512), right(512);
  const double block = 512.0 / 48000;
  double nextTick = host.get();
  double worst = 0;
  int compared = 0;
  const double start = host.get();
  while (host.get() - start < 60.0) {
    host.advance(block);
    // The sound thread hands over what the clock reached (it keeps ahead of what the output
    // takes); the fake output takes one block, heard one latency from now.
    v.nudge();
    double due = v.mediaTime(host.get()) + 0.1 + block;
    spin([&] { return v.soundThrough() >= due || !v.playing(); });
    AudioClock::blockHost.store(host.get());
    reader.read(*feed, left.data(), right.data(), 512);
    if (host.get() < nextTick) continue;
    nextTick += 1.0 / 30;
    QCoreApplication::processEvents();
    v.update(host.get());
    if (host.get() - start < 3.0) continue;  // the measurement settles first
    double heard = feed->heardItem.load() + (host.get() - feed->heardHost.load());
    double gap = std::fabs(v.lastTime - heard);
    worst = std::max(worst, gap);
    ++compared;
  }
  AudioClock::blockHost.store(0);
  AudioClock::latency.store(0);
  EXPECT_GT(compared, 1500);
  EXPECT_LT(worst, 1.0 / 30) << "picture and sound drifted apart by " << worst * 1000 << " ms";
}
