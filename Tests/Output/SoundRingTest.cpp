// The slate's sound ring between a writer thread (the decoding queue) and a reader thread (the
// program audio): every frame comes out once and in order, owed silence comes between passes,
// and a short ring reads as silence without waiting. Built with ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Output/Slate/SoundRing.h"

TEST(SoundRing, ShortRingReadsAsSilenceAndOwedSilenceComesInOrder) {
  SoundRing ring(8);
  std::vector<float> in{1, 1, 2, 2, 3, 3};
  EXPECT_EQ(ring.push(in.data(), 3), 3u);
  ring.owe(2);
  EXPECT_EQ(ring.push(in.data(), 3), 3u);
  std::vector<float> out(20, -1);
  EXPECT_EQ(ring.pull(out.data(), 10, 0.5f), 8u);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 1, 1, 1.5f, 1.5f, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1, 1.5f, 1.5f, 0, 0, 0, 0}));
  ring.owe(20);
  EXPECT_EQ(ring.owed(), 12) << "only what fits is written; the rest waits for room";
}

TEST(SoundRing, WriterAndReaderThreads) {
  SoundRing ring(4096);
  constexpr long long kFrames = 200000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<float> block(512 * 2);
    long long next = 0;
    while (next < kFrames) {
      size_t n = size_t(std::min<long long>(512, kFrames - next));
      for (size_t i = 0; i < n; ++i) block[i * 2] = block[i * 2 + 1] = float(next + (long long)i + 1);
      next += (long long)ring.push(block.data(), n);
      std::this_thread::yield();
    }
    done = true;
  });
  long long expect = 1, silent = 0;
  std::vector<float> out(256 * 2);
  while (expect <= kFrames) {
    size_t got = ring.pull(out.data(), 256, 1.0f);
    for (size_t i = 0; i < got; ++i) {
      ASSERT_EQ(out[i * 2], float(expect)) << "in order, once";
      expect += 1;
    }
    for (size_t i = got; i < 256; ++i) silent += out[i * 2] == 0;
    if (done && ring.buffered() == 0 && expect <= kFrames) break;
  }
  writer.join();
  EXPECT_EQ(expect, kFrames + 1);
}
