// The denoise wrapper over the engine this process uses (VL_DENOISE_ENGINE picks it: ctest
// runs the file once per engine), and the channel's voice cleaning around it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Audio/AudioBuses.h"
#include "Audio/ChannelCore.h"
#include "Audio/Denoise/DenoiseEngine.h"
#include "Audio/Denoise/Vldn.h"
#include "Support/TestSupport.h"

namespace {
struct Stereo {
  std::vector<float> l, r;
};

// Speech-like test sound: noise bursts shaped by a slow syllable envelope, different on the
// two sides so a swap or a misaligned side shows.
Stereo speechish(int frames, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> g(0, 0.1f);
  Stereo s{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
  for (int i = 0; i < frames; ++i) {
    float env = float(0.2 + 0.8 * std::pow(std::sin(M_PI * i / 9600.0), 2));
    s.l[size_t(i)] = env * g(rng);
    s.r[size_t(i)] = env * g(rng) * 0.5f;
  }
  return s;
}

// Runs `in` through a fresh wrapper in blocks of `block` frames with constant gains.
Stereo run(const Stereo& in, int block, float wet, float dry) {
  vldn_state* st = vldn_create();
  EXPECT_NE(st, nullptr);
  Stereo out = in;
  int n = int(in.l.size());
  for (int at = 0; at < n; at += block) {
    int k = std::min(block, n - at);
    vldn_process(st, out.l.data() + at, out.r.data() + at, k, 1, at == 0, wet, wet, dry, dry);
  }
  vldn_destroy(st);
  return out;
}

bool usingDouble() { return DenoiseEngine::active() == DenoiseEngine::Kind::rnnoise; }

template <typename Fn>
Fn doubleFn(const char* name) {
  void* h = dlopen("librnnoise.so.0", RTLD_NOW | RTLD_NOLOAD);
  return h ? reinterpret_cast<Fn>(dlsym(h, name)) : nullptr;
}
}  // namespace

TEST(Vldn, dryPathIsTheInputDelayedByTheLatency) {
  int lat = vldn_latency();
  if (usingDouble()) EXPECT_EQ(lat, 1440);
  auto in = speechish(48000, 1);
  auto out = run(in, 512, 0, 1);
  for (int i = 0; i < 48000; ++i) {
    float wl = i >= lat ? in.l[size_t(i - lat)] : 0, wr = i >= lat ? in.r[size_t(i - lat)] : 0;
    ASSERT_EQ(out.l[size_t(i)], wl) << i;
    ASSERT_EQ(out.r[size_t(i)], wr) << i;
  }
}

TEST(Vldn, wetPathLinesUpWithTheDryPath) {
  // The denoised sound of the stand-in is the mono input halved; for the real engines the
  // delay where the wet output best matches the input is the latency.
  int lat = vldn_latency();
  auto in = speechish(96000, 2);
  auto out = run(in, 480, 1, 0);
  std::vector<float> mono(in.l.size());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (in.l[i] + in.r[i]) * 0.5f;
  if (usingDouble()) {
    for (int i = 0; i < 96000; ++i) ASSERT_FLOAT_EQ(out.l[size_t(i)], i >= lat ? 0.5f * mono[size_t(i - lat)] : 0.0f) << i;
    return;
  }
  int best = -1;
  double bestC = -1;
  for (int d = 0; d < 3000; ++d) {
    double c = 0, e = 0;
    for (int i = 48000; i < 96000; ++i) {
      c += double(out.l[size_t(i)]) * mono[size_t(i - d)];
      e += double(mono[size_t(i - d)]) * mono[size_t(i - d)];
    }
    c /= std::sqrt(e);
    if (c > bestC) {
      bestC = c;
      best = d;
    }
  }
  EXPECT_NEAR(best, lat, 2) << DenoiseEngine::name(DenoiseEngine::active());
}

TEST(Vldn, blockSizesDoNotChangeTheOutput) {
  auto in = speechish(20000, 3);
  auto ref = run(in, 480, 0.8f, 0.2f);
  for (int block : {1, 479, 2000}) {
    auto out = run(in, block, 0.8f, 0.2f);
    for (size_t i = 0; i < ref.l.size(); ++i) {
      ASSERT_EQ(out.l[i], ref.l[i]) << block << " " << i;
      ASSERT_EQ(out.r[i], ref.r[i]) << block << " " << i;
    }
  }
}

TEST(Vldn, silenceReportsNoReductionAndNullHandlesAreIgnored) {
  Stereo quiet{std::vector<float>(4800, 0), std::vector<float>(4800, 0)};
  vldn_state* st = vldn_create();
  ASSERT_NE(st, nullptr);
  vldn_process(st, quiet.l.data(), quiet.r.data(), 4800, 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(vldn_reduction_db(st), 0);
  vldn_process(st, quiet.l.data(), quiet.r.data(), 0, 1, 0, 1, 1, 0, 0);
  vldn_destroy(st);
  vldn_process(nullptr, quiet.l.data(), quiet.r.data(), 4800, 1, 0, 1, 1, 0, 0);
  EXPECT_EQ(vldn_reduction_db(nullptr), 0);
  vldn_destroy(nullptr);
}

TEST(VldnDouble, fullScaleReachesTheEngineAs32768) {
  if (!usingDouble()) GTEST_SKIP() << "needs the stand-in library";
  auto clear = doubleFn<void (*)()>("rnnoise_double_clear");
  auto peak = doubleFn<float (*)()>("rnnoise_double_peak");
  vldn_state* st = vldn_create();
  ASSERT_TRUE(st && clear && peak);
  clear();
  std::vector<float> l(960, 1.0f), r(960, 1.0f);
  l[500] = r[500] = -1.0f;
  vldn_process(st, l.data(), r.data(), 960, 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(peak(), 32768.0f);
  vldn_destroy(st);
}

TEST(VldnDouble, aFrameThatComesBackNonFinitePlaysDry) {
  if (!usingDouble()) GTEST_SKIP() << "needs the stand-in library";
  auto inits = doubleFn<int (*)()>("rnnoise_double_inits");
  auto clear = doubleFn<void (*)()>("rnnoise_double_clear");
  ASSERT_TRUE(inits && clear);
  clear();
  auto in = speechish(4800, 4);
  in.l[960] = in.r[960] = 12345.0f / 32768;  // the stand-in's cue: frame 3 comes back as NaN
  auto out = run(in, 256, 0.7f, 0.3f);
  int lat = vldn_latency();
  // Frame 3 (input 960…1439) is read out during the next frame, 1440…1919.
  for (int i = 1440; i < 1920; ++i) {
    ASSERT_TRUE(std::isfinite(out.l[size_t(i)]));
    ASSERT_FLOAT_EQ(out.l[size_t(i)], in.l[size_t(i - lat)]) << i;
    ASSERT_FLOAT_EQ(out.r[size_t(i)], in.r[size_t(i - lat)]) << i;
  }
  EXPECT_EQ(inits(), 2);  // the reset at the start and the one after the failure
  for (float v : out.l) ASSERT_TRUE(std::isfinite(v));
}

TEST(ChannelVoice, lightMakesTheEngineOnPublishAndOffReleasesItAfterTheRenderThreadMoved) {
  TestSupport::VirtualTime time;
  auto core = std::make_shared<ChannelCore>("m", std::make_shared<AudioFeed>("m", 1.5), 1.0f);
  ChannelParams p;
  p.voice = 1;
  core->publish(p);
  ASSERT_NE(core->denoiser(), nullptr);
  AudioBuses buses;
  core->process(480, buses, nullptr);
  EXPECT_TRUE(core->voiceLive.load());
  p.voice = 0;
  core->publish(p);
  time.clock.advance(0.3);
  EXPECT_NE(core->denoiser(), nullptr);  // no block has run with the new parameters yet
  core->process(480, buses, nullptr);
  time.clock.advance(0.3);
  EXPECT_EQ(core->denoiser(), nullptr);
}
