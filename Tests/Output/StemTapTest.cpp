// The stem tap between the render thread and the multitrack writer: frames land where they
// should across the ring's end, whole blocks are dropped when there is no room, silence only
// follows real sound, and a writer and reader running at once never lose or corrupt a frame.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Output/Audio/StemTap.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
// Pushes `n` frames whose left sample is start, start+1… and right sample its negative.
void pushRamp(StemTap& tap, int start, int n) {
  std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    l[size_t(i)] = float(start + i);
    r[size_t(i)] = -float(start + i);
  }
  tap.push(l.data(), r.data(), n);
}
// Drains everything waiting (in pieces of at most `piece` frames) as interleaved samples.
std::vector<float> drainAll(StemTap& tap, int piece = 24000) {
  std::vector<float> out, buf(size_t(piece) * 2);
  double first = 0;
  while (int n = tap.drain(buf.data(), piece, piece, first)) out.insert(out.end(), buf.begin(), buf.begin() + 2 * n);
  return out;
}
std::shared_ptr<StemTap> enabledTap() {
  auto t = std::make_shared<StemTap>();
  t->enabled = true;
  return t;
}
}  // namespace

TEST(StemTap, FramesComeOutInOrderAcrossTheRingsEnd) {
  auto tap = enabledTap();
  pushRamp(*tap, 0, 1);
  EXPECT_EQ(drainAll(*tap), (std::vector<float>{0, -0}));
  // Move the positions to 95,990 so the next block wraps past place 95,999.
  std::vector<float> buf(96000 * 2);
  double first = 0;
  for (int left = 95989; left > 0;) {
    int n = std::min(left, 24000);
    pushRamp(*tap, 0, n);
    left -= tap->drain(buf.data(), 24000, n, first);
  }
  pushRamp(*tap, 1000, 20);
  auto out = drainAll(*tap, 7);
  ASSERT_EQ(out.size(), 40u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(out[size_t(2 * i)], float(1000 + i));
    EXPECT_EQ(out[size_t(2 * i + 1)], -float(1000 + i));
  }
  EXPECT_EQ(tap->overflows.load(), 0);
}

TEST(StemTap, ABlockWithoutRoomIsDroppedWhole) {
  auto tap = enabledTap();
  pushRamp(*tap, 0, 95990);
  pushRamp(*tap, 0, 11);  // one frame too many: nothing of it is written
  EXPECT_EQ(tap->overflows.load(), 1);
  EXPECT_EQ(tap->waiting(), 95990);
  pushRamp(*tap, 7, 10);  // fits exactly, straight after the earlier data
  EXPECT_EQ(tap->waiting(), 96000);
  pushRamp(*tap, 0, 1);  // a full ring takes nothing
  EXPECT_EQ(tap->overflows.load(), 2);
  auto out = drainAll(*tap);
  ASSERT_EQ(out.size(), 192000u);
  EXPECT_EQ(out[2 * 95989], 95989.0f);
  EXPECT_EQ(out[2 * 95990], 7.0f);
  EXPECT_EQ(out[2 * 95999], 16.0f);
}

TEST(StemTap, SilenceOnlyAfterRealSoundAndNothingWhileDisabled) {
  StemTap tap;
  pushRamp(tap, 0, 10);  // made disabled
  EXPECT_EQ(tap.waiting(), 0);
  tap.enabled = true;
  tap.silence(480);
  EXPECT_EQ(tap.waiting(), 0) << "a track starts with real sound";
  pushRamp(tap, 5, 2);
  tap.silence(3);
  tap.silence(0);
  tap.silence(-4);
  EXPECT_EQ(drainAll(tap), (std::vector<float>{5, -5, 6, -6, 0, 0, 0, 0, 0, 0}));
  // Silence that does not fit is dropped without counting an overflow.
  pushRamp(tap, 0, 96000);
  tap.silence(1);
  EXPECT_EQ(tap.overflows.load(), 0);
}

TEST(StemTap, DrainTakesNoMoreThanTheBufferHoldsAndGivesTheFirstBlocksTime) {
  VirtualTime time;
  const double pushedAt = time.clock.now();
  StemTap tap;
  tap.enabled = true;
  std::vector<float> small(10);
  double first = -1;
  EXPECT_EQ(tap.drain(small.data(), 5, 1000, first), 0);
  EXPECT_EQ(first, 0.0) << "no time before the first push";
  pushRamp(tap, 0, 480);
  time.clock.advance(1.0);
  pushRamp(tap, 0, 480);  // later blocks leave the first time alone
  EXPECT_EQ(tap.drain(small.data(), 5, 1000, first), 5);
  EXPECT_NEAR(first, pushedAt - 0.01, 1e-9) << "the first block's first frame, 10 ms before its push";
  EXPECT_EQ(tap.drain(small.data(), 5, 2, first), 2);
  EXPECT_EQ(tap.waiting(), 953);
}

// The render thread pushes slices while the writer drains: every frame arrives once, in order.
TEST(StemTap, AWriterAndAReaderAtOnceLoseNothing) {
  auto tap = enabledTap();
  constexpr int slice = 128, slices = 20000;
  std::thread writer([&] {
    for (int s = 0; s < slices; ++s) {
      while (tap->waiting() > StemTap::capacity - slice) std::this_thread::yield();
      pushRamp(*tap, s * slice, slice);
    }
  });
  std::vector<float> buf(2 * 24000);
  int64_t next = 0;
  bool ordered = true;
  double first = 0;
  while (next < int64_t(slice) * slices && ordered) {
    int n = tap->drain(buf.data(), 24000, 24000, first);
    for (int i = 0; i < n; ++i, ++next)
      if (buf[size_t(2 * i)] != float(next) || buf[size_t(2 * i + 1)] != -float(next)) ordered = false;
    if (!n) std::this_thread::yield();
  }
  writer.join();
  EXPECT_TRUE(ordered) << "frame " << next << " out of order";
  EXPECT_EQ(tap->overflows.load(), 0);
}
