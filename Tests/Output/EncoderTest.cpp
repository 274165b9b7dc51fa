// The encoder's output: Annex B with parameter sets on every key frame, key frames on the
// cadence and on demand, presentation times carried through.
#include <gtest/gtest.h>

#include <mutex>

#include "Output/Encode/AnnexB.h"
#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/VideoEncoder.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
std::vector<uint8_t> bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }
int firstType(const std::vector<uint8_t>& au) { return au.size() > 4 ? au[4] & 0x1f : -1; }
std::vector<int> types(const std::vector<uint8_t>& au) {
  std::vector<int> out;
  for (auto [p, n] : AnnexB::units(au.data(), au.size())) out.push_back(p[0] & 0x1f);
  return out;
}
}  // namespace

TEST(AnnexB, NormalisesBothFormsAndPutsSetsBeforeKeyFrames) {
  AnnexB a;
  // A length-prefixed key frame carrying its own SPS and PPS.
  auto avcc = bytes({0, 0, 0, 2, 0x67, 1, 0, 0, 0, 2, 0x68, 2, 0, 0, 0, 3, 0x65, 9, 9});
  auto out = a.normalise(avcc.data(), avcc.size(), true);
  EXPECT_EQ(out, bytes({0, 0, 0, 1, 0x67, 1, 0, 0, 0, 1, 0x68, 2, 0, 0, 0, 1, 0x65, 9, 9}));
  // A later key frame without sets gets the remembered ones; a delta frame gets none.
  auto key = bytes({0, 0, 1, 0x65, 7});
  EXPECT_EQ(types(a.normalise(key.data(), key.size(), true)), (std::vector<int>{7, 8, 5}));
  auto delta = bytes({0, 0, 0, 1, 0x09, 0xf0, 0, 0, 0, 1, 0x41, 3});
  EXPECT_EQ(a.normalise(delta.data(), delta.size(), false), bytes({0, 0, 0, 1, 0x41, 3}));
  // A length running past the end stops the walk.
  auto broken = bytes({0, 0, 0, 2, 0x41, 1, 0, 0, 0, 9, 0x41});
  EXPECT_EQ(AnnexB::units(broken.data(), broken.size()).size(), 1u);
}

TEST(VideoEncoder, SoftwareEncoderMakesKeyFramesOnCadenceAndDemand) {
  auto enc = VideoEncoder::create(64, 48, 30, 500, {"libx264"});
  ASSERT_TRUE(enc);
  EXPECT_EQ(enc->describe(), "H.264 software (x264)");
  enc->gopSec = 0.2;  // key every 6 frames
  std::mutex m;
  std::vector<EncodedFrame> got;
  enc->onFrame = [&](const EncodedFrame& f) {
    std::lock_guard<std::mutex> hold(m);
    got.push_back(f);
  };
  AvFramePool pool(AV_PIX_FMT_NV12);
  for (int i = 0; i < 14; ++i) {
    if (i == 9) enc->forceKey = true;
    auto f = pool.get(64, 48);
    ASSERT_TRUE(f);
    memset(f->data[0], 16 + i * 4, size_t(f->linesize[0]) * 48);
    memset(f->data[1], 128, size_t(f->linesize[1]) * 24);
    enc->encode(f, 100.0 + i / 30.0);
  }
  enc->invalidate();
  ASSERT_EQ(got.size(), 14u);
  for (size_t i = 0; i < got.size(); ++i) {
    bool wantKey = i % 6 == 0 || i == 9;
    EXPECT_EQ(got[i].key, wantKey) << "frame " << i;
    EXPECT_NEAR(got[i].pts, 100.0 + double(i) / 30.0, 1e-9);
    if (wantKey) EXPECT_EQ(firstType(*got[i].annexB), 7) << "frame " << i;
    else EXPECT_EQ(types(*got[i].annexB).front(), 1) << "frame " << i;
  }
  // Frames without a session are dropped.
  enc->encode(pool.get(64, 48), 200);
  enc->flushQueue();
  EXPECT_EQ(got.size(), 14u);
}
