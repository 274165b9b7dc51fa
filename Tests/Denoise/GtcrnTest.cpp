// The speech network against a double-precision reference, its building blocks by hand, the
// weights file checks and the channel wrapper.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>

#include "Audio/AudioBuses.h"
#include "Audio/ChannelCore.h"
#include "Audio/Denoise/Gtcrn.h"
#include "Audio/Denoise/GtcrnSteps.h"
#include "Audio/Denoise/GtcrnWeights.h"
#include "Audio/Denoise/Vlgt.h"
#include "GtcrnReference.h"
#include "Support/TestSupport.h"

namespace {
std::string bytesOf(const std::vector<float>& values, const char* magic = "VLGT", uint32_t version = 1, uint32_t count = 23089) {
  std::string b(magic, 4);
  for (uint32_t v : {version, count})
    for (int k = 0; k < 4; ++k) b.push_back(char((v >> (8 * k)) & 0xFF));
  for (float f : values) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int k = 0; k < 4; ++k) b.push_back(char((u >> (8 * k)) & 0xFF));
  }
  return b;
}

std::vector<float> seeded(unsigned seed, float scale) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-scale, scale);
  std::vector<float> v(23089);
  for (float& x : v) x = u(rng);
  return v;
}

struct WeightsFile {
  TestSupport::TempDir dir;
  std::string path = dir.path() + "/gtcrn.bin";
  explicit WeightsFile(const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

std::vector<float> noise(int n, unsigned seed, float amplitude) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-amplitude, amplitude);
  std::vector<float> v(static_cast<size_t>(n));
  for (float& x : v) x = u(rng);
  return v;
}

// Runs mono `in` (both sides) through a wrapper in blocks of `block`.
std::vector<float> runWrapper(vlgt_state* st, const std::vector<float>& in, int block, float wet, float dry) {
  std::vector<float> l = in, r = in;
  for (size_t at = 0; at < in.size(); at += size_t(block)) {
    int k = int(std::min(size_t(block), in.size() - at));
    vlgt_process(st, l.data() + at, r.data() + at, k, at == 0, wet, wet, dry, dry);
  }
  return l;
}
}  // namespace

TEST(Gtcrn, matchesTheReferenceHopByHop) {
  auto values = seeded(7, 0.2f);
  std::string error;
  auto weights = GtcrnWeights::parse(bytesOf(values), error);
  ASSERT_TRUE(weights) << error;
  gtcrn_state* st = gtcrn_create(weights);
  ASSERT_NE(st, nullptr);
  std::vector<double> wd(values.begin(), values.end());
  GtcrnReference ref(wd);
  auto in = noise(256 * 20, 8, 0.3f);
  double worst = 0;
  for (int hop = 0; hop < 20; ++hop) {
    std::vector<float> out(256);
    gtcrn_process(st, in.data() + 256 * hop, out.data());
    std::vector<double> inD(in.begin() + 256 * hop, in.begin() + 256 * (hop + 1));
    auto want = ref.hop(inD);
    for (int n = 0; n < 256; ++n) {
      worst = std::max(worst, std::fabs(out[size_t(n)] - want[size_t(n)]));
      ASSERT_NEAR(out[size_t(n)], want[size_t(n)], 1e-4) << "hop " << hop << " sample " << n;
    }
  }
  EXPECT_GT(worst, 0);  // the network really changed something to compare
  gtcrn_destroy(st);
}

TEST(Gtcrn, gruStepByHand) {
  // H = 1, no input weights: r = z = σ(0) = ½, n = tanh(½ × 2 × h).
  float x[8] = {};
  float h = 1;
  float wih[3 * 8] = {}, whh[3] = {0, 0, 2}, bih[3] = {}, bhh[3] = {};
  gtcrn::gru_step(x, &h, 1, wih, whh, bih, bhh);
  EXPECT_NEAR(h, 0.5 * std::tanh(1.0) + 0.5, 1e-6);
  // The update gate shut (bias −50) takes the candidate: tanh(atanh(½)) from the input.
  h = 0.9f;
  float wih2[3 * 8] = {};
  wih2[2 * 8 + 0] = 1;
  float whh2[3] = {}, bih2[3] = {0, -50, 0};
  x[0] = float(std::atanh(0.5));
  gtcrn::gru_step(x, &h, 1, wih2, whh2, bih2, bhh);
  EXPECT_NEAR(h, 0.5, 1e-6);
}

TEST(Gtcrn, transposedConvolutionByHand) {
  // Two groups of one channel each, two positions in, three out.
  float in[4] = {1, 10, 2, 3};
  float w[10] = {1, 2, 3, 4, 5, 1, 1, 1, 1, 1};
  float b[2] = {0.5f, -1};
  float out[6];
  gtcrn::convT_k5s2(in, 2, 2, out, 2, 2, w, b);
  float want[6] = {13.5f, 24.5f, 35.5f, 4, 4, 4};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], want[i]) << i;
}

TEST(GtcrnWeights, badFilesGiveNoWeights) {
  auto good = seeded(1, 0.1f);
  auto withNaN = good;
  withNaN[5000] = std::nanf("");
  auto withInf = good;
  withInf[23088] = INFINITY;
  std::string full = bytesOf(good);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"magic", bytesOf(good, "VLGX")},
      {"version", bytesOf(good, "VLGT", 2)},
      {"count", bytesOf(good, "VLGT", 1, 23088)},
      {"short", full.substr(0, full.size() - 4)},
      {"long", full + "x"},
      {"header only", full.substr(0, 10)},
      {"NaN", bytesOf(withNaN)},
      {"infinity", bytesOf(withInf)},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GtcrnWeights::parse(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    WeightsFile f(c.bytes);
    EXPECT_EQ(vlgt_create_from(f.path.c_str()), nullptr) << c.what;
  }
  std::string error;
  EXPECT_TRUE(GtcrnWeights::parse(full, error)) << error;
  EXPECT_EQ(vlgt_create_from("/nonexistent/gtcrn.bin"), nullptr);
}

TEST(Vlgt, dryPathIsTheInputDelayedBy1658AndBlocksDoNotMatter) {
  EXPECT_EQ(vlgt_latency(), 1658);
  WeightsFile f(bytesOf(seeded(3, 0.2f)));
  vlgt_state* st = vlgt_create_from(f.path.c_str());
  ASSERT_NE(st, nullptr);
  auto in = noise(12000, 4, 0.5f);
  auto dry = runWrapper(st, in, 512, 0, 1);
  for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(dry[i], i >= 1658 ? in[i - 1658] : 0.0f) << i;
  auto ref = runWrapper(st, in, 768, 0.7f, 0.3f);
  for (int block : {1, 767, 2000}) {
    auto out = runWrapper(st, in, block, 0.7f, 0.3f);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], ref[i]) << block << " " << i;
  }
  vlgt_destroy(st);
}

TEST(Vlgt, weightsThatOverflowPlayDry) {
  std::vector<float> huge(23089, 3e38f);
  WeightsFile f(bytesOf(huge));
  vlgt_state* st = vlgt_create_from(f.path.c_str());
  ASSERT_NE(st, nullptr);
  auto in = noise(6000, 5, 0.5f);
  auto out = runWrapper(st, in, 300, 0.6f, 0.4f);
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_TRUE(std::isfinite(out[i])) << i;
    ASSERT_FLOAT_EQ(out[i], i >= 1658 ? in[i - 1658] : 0.0f) << i;
  }
  vlgt_destroy(st);
}

TEST(ChannelVoice, strongWithoutWeightsPassesBitExact) {
  // The test run points VL_GTCRN_WEIGHTS at a missing file.
  EXPECT_EQ(vlgt_available(), 0);
  auto make = [](int32_t voice) {
    auto core = std::make_shared<ChannelCore>("m", std::make_shared<AudioFeed>("m", 1.5), 1.0f);
    ChannelParams p;
    p.voice = voice;
    core->publish(p);
    return core;
  };
  auto plain = make(0), strong = make(2);
  EXPECT_EQ(strong->strongDenoiser(), nullptr);
  auto in = noise(480 * 40, 6, 0.5f);
  std::vector<float> chunk(2 * 480);
  AudioBuses a, b;
  for (int k = 0; k < 40; ++k) {
    for (int i = 0; i < 480; ++i) chunk[size_t(2 * i)] = chunk[size_t(2 * i + 1)] = in[size_t(480 * k + i)];
    plain->feed->pushInterleaved(chunk.data(), 480, 2, 48000);
    strong->feed->pushInterleaved(chunk.data(), 480, 2, 48000);
    a.clear(480);
    b.clear(480);
    plain->process(480, a, nullptr);
    strong->process(480, b, nullptr);
    ASSERT_EQ(std::memcmp(a.progL, b.progL, sizeof(float) * 480), 0) << k;
  }
  EXPECT_FALSE(strong->voiceLive.load());
}
