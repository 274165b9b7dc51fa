// The program audio released and taken again at once, as a recording that stops and starts
// does: the reader of the first run is gone when `release` returns, so the one-reader tap never
// has two readers and a sink never hears from a run that ended. Also built with ThreadSanitizer
// (Tests/OutputTsan), where two readers at once fail on the tap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Output/Audio/ProgramAudio.h"
#include "Output/Audio/ProgramAudioTap.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
// Takes program audio the way the multitrack recording does: each chunk handed to its write
// queue, nothing waited for on the reader.
class RecordingSink : public ProgramAudioSink {
 public:
  void programAudio(const AudioChunk& chunk) override {
    if (inside_.fetch_add(1) != 0) overlaps += 1;
    if (released) late += 1;
    heard += 1;
    write_.async([this, pts = chunk.pts] { written.push_back(pts); });
    inside_.fetch_sub(1);
  }
  std::atomic<int> overlaps{0}, late{0}, heard{0};
  std::atomic<bool> released{false};
  std::vector<double> written;  // write queue
  SerialQueue write_{"multitrack.write"};

 private:
  std::atomic<int> inside_{0};
};

// The mixer's render thread: 256 frames into the tap every 5 ms until stopped.
class Render {
 public:
  Render() : thread_([this] {
    std::vector<float> l(256, 0.25f), r(256, -0.25f);
    while (!stop_) {
      ProgramAudioTap::shared().push(l.data(), r.data(), 256);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }) {}
  ~Render() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

bool waitFor(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
}  // namespace

TEST(ProgramAudioRestart, ReleaseEndsTheReaderBeforeTheNextStart) {
  ProgramAudio audio;
  auto sink = std::make_shared<RecordingSink>();
  audio.add(sink);
  Render render;
  for (int run = 0; run < 30; ++run) {
    sink->released = false;
    audio.acquire("multitrack");
    int before = sink->heard;
    ASSERT_TRUE(waitFor([&] { return sink->heard > before; }, 5)) << "run " << run;
    audio.release("multitrack");
    EXPECT_FALSE(audio.running());
    sink->released = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(run % 3 * 5));  // a pass's worth, or none
  }
  EXPECT_EQ(sink->late, 0) << "chunks from a reader still running after its release";
  EXPECT_EQ(sink->overlaps, 0) << "two readers delivering at once";
  ASSERT_TRUE(sink->write_.drain(5));
  EXPECT_GE(sink->written.size(), 30u);
  audio.remove(sink.get());
}

TEST(ProgramAudioRestart, AnotherUserKeepsTheReaderThroughARelease) {
  ProgramAudio audio;
  auto sink = std::make_shared<RecordingSink>();
  audio.add(sink);
  Render render;
  audio.acquire("output");
  audio.acquire("multitrack");
  audio.release("multitrack");
  EXPECT_TRUE(audio.running());
  int before = sink->heard;
  EXPECT_TRUE(waitFor([&] { return sink->heard > before; }, 5)) << "the output still hears the program";
  EXPECT_TRUE(audio.end(5));
  EXPECT_FALSE(audio.running());
  audio.remove(sink.get());
}
