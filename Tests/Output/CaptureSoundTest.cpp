// The capture sound that replaces the program's: its chunk sizes and times, the feed's sound in
// it, and the hand-over of a new feed and reader to the program audio thread while that thread
// reads (built with ThreadSanitizer as well, so a race in the hand-over fails).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Audio/AudioFeed.h"
#include "Output/Capture/CaptureSound.h"

namespace {
AudioChunk program(int frames, double pts) {
  AudioChunk c;
  c.data = std::make_shared<std::vector<float>>(size_t(std::max(frames, 0)) * 2, 0.25f);
  c.frames = frames;
  c.pts = pts;
  c.silence = true;
  return c;
}
}  // namespace

TEST(CaptureSound, ChunksFollowTheProgramsTimeAndSize) {
  CaptureSound sound;
  EXPECT_FALSE(sound.chunk(program(1024, 1)));  // detached: the program keeps its sound
  sound.attach(nullptr);                        // an input without sound: silence
  struct Case {
    int frames, expected;
  } cases[] = {{10000, 8192}, {8192, 8192}, {1024, 1024}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) {
    auto chunk = sound.chunk(program(c.frames, 7.5));
    ASSERT_TRUE(chunk) << c.frames;
    EXPECT_EQ(chunk->frames, c.expected) << c.frames;
    EXPECT_EQ(chunk->data->size(), size_t(c.expected) * 2) << c.frames;
    EXPECT_EQ(chunk->pts, 7.5);
    EXPECT_FALSE(chunk->silence);
    EXPECT_TRUE(chunk->alts.empty());
    for (float s : *chunk->data) ASSERT_EQ(s, 0.0f);  // never the program's own samples
  }
  sound.detach();
  EXPECT_FALSE(sound.chunk(program(1024, 1)));
}

TEST(CaptureSound, CarriesTheFeedsSound) {
  CaptureSound sound;
  auto feed = std::make_shared<AudioFeed>("capture-test", 1.5);
  std::vector<float> block(480 * 2);
  for (size_t i = 0; i < block.size(); i += 2) block[i] = 0.5f, block[i + 1] = -0.5f;
  sound.attach(feed);
  std::optional<AudioChunk> chunk;
  for (int i = 0; i < 50; ++i) {  // a producer and the program audio, block by block
    feed->pushInterleaved(block.data(), 480, 2, 48000);
    chunk = sound.chunk(program(480, i * 0.01));
  }
  ASSERT_TRUE(chunk);
  EXPECT_NEAR((*chunk->data)[100], 0.5f, 1e-3);
  EXPECT_NEAR((*chunk->data)[101], -0.5f, 1e-3);
}

// The main thread swaps feeds in and out while the audio thread reads and each feed's writer
// writes: no read ever touches a feed or reader that was let go.
TEST(CaptureSound, HandOverWhileTheAudioThreadReads) {
  CaptureSound sound;
  std::atomic<bool> done{false};
  std::atomic<int64_t> chunks{0};
  std::thread audio([&] {
    auto p = program(480, 0);
    while (!done.load()) {
      if (sound.chunk(p)) chunks.fetch_add(1);
    }
  });
  std::vector<float> block(480 * 2, 0.1f);
  for (int round = 0; round < 200; ++round) {
    auto feed = std::make_shared<AudioFeed>("capture-test", 0.1);
    std::thread writer([feed, &block] {
      for (int i = 0; i < 20; ++i) feed->pushInterleaved(block.data(), 480, 2, 48000);
    });
    sound.attach(feed);
    feed.reset();  // the link alone holds it now
    writer.join();
    if (round % 3 == 0) sound.detach();
  }
  sound.detach();
  done = true;
  audio.join();
  EXPECT_GT(chunks.load(), 0);
}
