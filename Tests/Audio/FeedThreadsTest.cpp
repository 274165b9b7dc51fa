// A producer thread and a consumer thread on one feed, as in the program: whatever the timing,
// the reader hands out the producer's samples in order, never a sample twice, never one from
// before what it already handed out and never one not yet written. Also built with
// ThreadSanitizer.
//
// The producer writes its own frame position as the sample value. Cubic interpolation follows a
// straight line exactly, so every value the reader hands out is the (fractional) source position
// it played: a repeat or a step back shows as a value not above the last one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"
#include "Audio/FeedReader.h"

namespace {
struct FeedCase {
  const char* name;
  double seconds;      // ring size
  double rate;         // producer rate
  int chunk;           // producer chunk in frames
  int block;           // reader block in frames
  int64_t syncDelay;   // lip-sync delay in 48 kHz frames
  int64_t total;       // frames the producer writes
};

struct Fault {
  int64_t at = -1;  // output frame of the first fault
  float last = 0, value = 0;
  const char* what = "";
};

void runCase(const FeedCase& c, Fault& fault, int64_t& sounding, int64_t& outFrames) {
  AudioFeed feed("threads", c.seconds);
  feed.syncDelay.store(c.syncDelay);
  std::atomic<bool> done{false};       // the reader stops the producer
  std::atomic<bool> producing{true};
  std::thread writer([&] {
    std::vector<float> chunk(size_t(2 * c.chunk));
    int64_t pos = 0;
    while (pos < c.total && !done) {
      for (int i = 0; i < c.chunk; ++i) {
        chunk[size_t(2 * i)] = float(pos + i);
        chunk[size_t(2 * i + 1)] = -float(pos + i);
      }
      feed.stamp(double(pos) / c.rate);
      int64_t before = feed.overflows.load();
      feed.pushInterleaved(chunk.data(), c.chunk, 2, c.rate);
      if (feed.overflows.load() == before) pos += c.chunk;
      else std::this_thread::yield();
    }
    producing = false;
  });

  // After priming the reader's history starts silent: its first outputs blend zeros with the
  // first frames until four source frames have been taken.
  const int settle = int(std::ceil(4.0 / (c.rate / AudioFeed::kRate))) + 2;
  FeedReader reader;
  std::vector<float> l(size_t(c.block)), r(size_t(c.block));
  float last = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fault.at < 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      fault = {outFrames, last, 0, "stalled: the ring stays full and the reader silent"};
      break;
    }
    bool fresh = !reader.primed;
    bool sound = reader.read(feed, l.data(), r.data(), c.block);
    // What the writer has published by now.
    int64_t bound = feed.wPub.load(std::memory_order_acquire);
    if (sound) {
      ++sounding;
      for (int i = fresh ? settle : 0; i < c.block && fault.at < 0; ++i) {
        float v = l[size_t(i)];
        const char* what = !(v > last)                 ? "not after the last value"
                           : v > float(bound - 1)      ? "a frame not yet written"
                           : r[size_t(i)] != -v        ? "left and right from different frames"
                                                       : nullptr;
        if (what) fault = {outFrames + i, last, v, what};
        last = v;
      }
      double heard = feed.heardItem.load();
      if (fault.at < 0 && !(std::isfinite(heard) && heard >= 0)) fault = {outFrames, 0, float(heard), "heard time"};
    } else if (!producing) {
      break;
    }
    outFrames += c.block;
    std::this_thread::yield();
  }
  done = true;
  writer.join();
}
}  // namespace

TEST(FeedThreads, readerHandsOutTheProducersFramesInOrderWithoutRepeats) {
  const FeedCase cases[] = {
      {"48 kHz chunks of 480, blocks of 256", 0.25, 48000, 480, 256, 0, 48000 * 4},
      {"44.1 kHz chunks of 441, blocks of 512", 0.25, 44100, 441, 512, 0, 44100 * 4},
      {"target above three quarters of a small ring", 0.05, 48000, 480, 1024, 0, 48000 * 3},
      {"96 kHz with the largest lip-sync delay", 1.5, 96000, 960, 4096, 28800, 96000 * 4},
  };
  AudioClock::blockHost.store(100.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fault fault;
    int64_t sounding = 0, outFrames = 0;
    runCase(c, fault, sounding, outFrames);
    EXPECT_LT(fault.at, 0) << fault.what << " at output frame " << fault.at << ": " << fault.value << " after "
                           << fault.last;
    EXPECT_GT(sounding, 0);
  }
  AudioClock::blockHost.store(0.0);
}
