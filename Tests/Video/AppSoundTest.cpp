// Other programs' sound for a screen capture, on a sound server of the test's own (the
// video_app_sound test starts it): a player's tone is taken by the player's process id, a
// capture naming another process takes nothing, and one naming none takes every program.
#include <gtest/gtest.h>

#include <QProcess>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/ScreenCapture/AppSound.h"
#include "Support/TestSupport.h"

namespace {
// A 48 kHz 16-bit stereo WAV of a 440 Hz tone at half scale.
std::string tone(double seconds) {
  const uint32_t frames = uint32_t(seconds * 48000), bytes = frames * 4;
  std::string w = "RIFF";
  auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
  u32(36 + bytes);
  w += "WAVEfmt ";
  u32(16), u16(1), u16(2), u32(48000), u32(48000 * 4), u16(4), u16(16);
  w += "data";
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    auto s = int16_t(16384 * std::sin(2 * M_PI * 440 * i / 48000.0));
    u16(uint16_t(s)), u16(uint16_t(s));
  }
  return w;
}

struct Heard {
  std::atomic<int64_t> frames{0};
  std::atomic<float> peak{0};
  ScreenCapture::AppSound::Write write() {
    return [this](const float* const* planes, int n, double) {
      float p = peak;
      for (int i = 0; i < n; ++i) p = std::max({p, std::fabs(planes[0][i]), std::fabs(planes[1][i])});
      peak = p;
      frames += n;
    };
  }
};
}  // namespace

TEST(AppSound, AProgramsSoundIsTakenByItsProcessId) {
  const char* sink = std::getenv("VL_PIPEWIRE_SINK");
  if (!sink) GTEST_SKIP() << "needs the test's own sound server (video_app_sound)";
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir.file("tone.wav"), tone(30));
  QProcess player;
  player.start("pw-play", {"--target", sink, QString::fromStdString(dir.file("tone.wav"))});
  ASSERT_TRUE(player.waitForStarted(5000));
  const auto pid = static_cast<uint32_t>(player.processId());
  Heard its, other, every;
  std::string error;
  auto byPid = ScreenCapture::AppSound::open({pid}, its.write(), error);
  ASSERT_TRUE(byPid) << error;
  auto elsewhere = ScreenCapture::AppSound::open({pid + 100000}, other.write(), error);
  ASSERT_TRUE(elsewhere) << error;
  auto all = ScreenCapture::AppSound::open({}, every.write(), error);
  ASSERT_TRUE(all) << error;
  EXPECT_TRUE(TestSupport::waitUntil([&] { return its.frames > 48000 && its.peak > 0.3f; }, 15))
      << "streams " << byPid->streams() << " frames " << its.frames << " peak " << its.peak;
  EXPECT_EQ(byPid->streams(), 1);
  EXPECT_TRUE(TestSupport::waitUntil([&] { return every.peak > 0.3f; }, 10)) << "streams " << all->streams();
  EXPECT_EQ(elsewhere->streams(), 0);
  EXPECT_LT(other.peak, 0.01f);
  player.kill();
  player.waitForFinished(5000);
  EXPECT_TRUE(TestSupport::waitUntil([&] { return byPid->streams() == 0; }, 5)) << "a program that ended is let go";
}
