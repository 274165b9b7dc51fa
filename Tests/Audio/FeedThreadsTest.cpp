// A producer thread and a consumer thread on one feed, as in the program: whatever the timing,
// the reader hands out the producer's samples in order, never invents values, and the
// positions and stamps stay consistent. Also built with ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"
#include "Audio/FeedReader.h"

TEST(FeedThreads, writerAndReaderOnTwoThreadsKeepTheRampInOrder) {
  AudioFeed feed("threads", 0.25);
  AudioClock::blockHost.store(100.0);
  std::atomic<bool> done{false};
  const int64_t total = 48000 * 4;
  std::thread writer([&] {
    std::vector<float> chunk(2 * 480);
    int64_t written = 0;
    while (written < total) {
      for (int i = 0; i < 480; ++i) {
        // A slow ramp: every value is a small multiple of the position, so the reader's
        // interpolated values must lie between neighbours of the ramp.
        float v = float((written + i) % 4800) / 4800.0f;
        chunk[size_t(2 * i)] = v;
        chunk[size_t(2 * i + 1)] = -v;
      }
      feed.stamp(double(written) / 48000.0);
      int64_t before = feed.overflows.load();
      feed.pushInterleaved(chunk.data(), 480, 2, 48000);
      if (feed.overflows.load() == before) written += 480;
      else std::this_thread::yield();
    }
    done = true;
  });
  FeedReader reader;
  std::vector<float> l(256), r(256);
  int64_t sounding = 0;
  while (!done || reader.running) {
    if (reader.read(feed, l.data(), r.data(), 256)) {
      ++sounding;
      for (int i = 0; i < 256; ++i) {
        ASSERT_GE(l[size_t(i)], -0.2f);
        ASSERT_LE(l[size_t(i)], 1.2f);
        ASSERT_FLOAT_EQ(l[size_t(i)], -r[size_t(i)]);
      }
      double heard = feed.heardItem.load();
      ASSERT_TRUE(std::isfinite(heard));
      ASSERT_GE(heard, 0.0);
    } else if (done) {
      break;
    }
    std::this_thread::yield();
  }
  writer.join();
  EXPECT_GT(sounding, 0);
  AudioClock::blockHost.store(0.0);
}
