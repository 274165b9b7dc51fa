// The mixer's render thread pushes the program mix into the tap while the "Program audio"
// thread cuts it into chunks, as in the program: every chunk carries the next stretch of the
// mix in order, and its time stamp is the time the mixer gave that stretch, not the moment it
// was drained. Also built with ThreadSanitizer (Tests/OutputTsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "Output/Audio/AudioChunker.h"
#include "Output/Audio/ProgramAudioTap.h"
#include "Platform/Dispatch/Clock.h"

TEST(ProgramAudioThreads, ChunksCarryTheMixInOrderAtTheMixersTime) {
  ProgramAudioTap tap;
  tap.enabled = true;
  const int block = 256;
  const double base = Clock::shared().now() + 0.5;  // the mix is heard a while after it is made
  std::atomic<int64_t> pushed{0};
  std::atomic<bool> done{false};
  const int blocks = 48000 * 3 / 2 / block;
  std::thread render([&] {
    auto start = std::chrono::steady_clock::now();
    std::vector<float> l(block), r(block);
    for (int k = 0; k < blocks; ++k) {
      for (int i = 0; i < block; ++i) {
        float v = float((k * block + i) % 48000) / 48000.0f;
        l[size_t(i)] = v;
        r[size_t(i)] = -v;
      }
      tap.push(l.data(), r.data(), block, base + double(k * block) / 48000.0);
      pushed.store(int64_t(k + 1) * block, std::memory_order_release);
      std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(k + 1) * block * 1000000 / 48000));
    }
    done = true;
  });
  while (pushed.load(std::memory_order_acquire) == 0) std::this_thread::yield();
  std::vector<AudioChunk> got;
  AudioChunker chunker(tap, Clock::shared().now(), [&](const AudioChunk& c) { got.push_back(c); });
  while (!done) {
    chunker.pass(Clock::shared().now());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  render.join();
  chunker.pass(Clock::shared().now());

  ASSERT_GT(got.size(), 40u);
  int64_t frame = 0;
  // The last chunk may be padded with silence: the mix ended inside it.
  for (size_t c = 0; c + 1 < got.size() && !got[c].silence; ++c) {
    const AudioChunk& chunk = got[c];
    ASSERT_EQ(chunk.frames, AudioChunker::chunk);
    EXPECT_NEAR(chunk.pts, base + double(frame) / 48000.0, 1e-6) << "chunk " << c;
    for (int i = 0; i < chunk.frames; ++i, ++frame) {
      float v = float(frame % 48000) / 48000.0f;
      ASSERT_FLOAT_EQ((*chunk.data)[size_t(2 * i)], v) << "frame " << frame;
      ASSERT_FLOAT_EQ((*chunk.data)[size_t(2 * i + 1)], -v);
    }
  }
  EXPECT_GE(frame, int64_t(blocks) * block - 2 * AudioChunker::chunk);
}
