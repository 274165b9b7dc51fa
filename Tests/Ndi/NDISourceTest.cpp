// The NDI receive source against the double: pictures, sound, status texts, reconnection and
// a teardown that leaves no thread or receiver behind.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "Engine/Sources/NDISource.h"
#include "NdiDouble.h"
#include "Support/TestSupport.h"

namespace {
// Records the pictures instead of uploading them.
class Probe : public NDISource {
 public:
  using NDISource::NDISource;
  std::atomic<int> uploads{0};
  uint32_t lastPixel = 0;

 protected:
  TexturePtr upload(const CpuFrame& f) override {
    uploads += 1;
    std::memcpy(&lastPixel, f.planes[0].data(), 4);
    return nullptr;
  }
};

class SoundProbe : public SoundFeed {
 public:
  void write(const float*, int, double, double) override {}
  void requestFlush() override {}
  int64_t syncDelay() const override { return 0; }
  void setSyncDelay(int64_t) override {}
  double heardItem() const override { return 0; }
  double heardHost() const override { return 0; }
  void writeLive(const float* const* planes, int planeCount, int count, double rate) override {
    std::lock_guard<std::mutex> g(m);
    chunks += 1;
    left = planes[0][0];
    right = planeCount > 1 ? planes[1][count - 1] : left;
    this->rate = rate;
  }
  std::mutex m;
  int chunks = 0;
  float left = 0, right = 0;
  double rate = 0;
};

Source ndi(const std::string& name, const std::string& url = "") {
  Source s;
  s.id = "ndi-" + name;
  s.type = "ndi";
  s.name = name;
  s.raw = {{"ndiName", name}, {"ndiUrl", url}};
  return s;
}

// Ticks the source and waits for a condition, letting queued status texts land.
bool until(Probe& p, const std::function<bool()>& done, double seconds) {
  return TestSupport::waitUntil([&] {
    p.update(0);
    return done();
  }, seconds);
}

Ndi::VideoFrameV2 frame(uint32_t fourcc, int w, int h, int stride, std::vector<uint8_t>& bytes) {
  Ndi::VideoFrameV2 v;
  v.xres = w;
  v.yres = h;
  v.fourCC = fourcc;
  v.lineStride = stride;
  v.data = bytes.data();
  return v;
}
}  // namespace

TEST(NDIPicture, RowsAreCopiedOnlyWhenTheFrameHoldsThemWhole) {
  auto pool = FramePool::make();
  struct Case {
    const char* what;
    uint32_t fourcc;
    int w, h, stride;
    bool shown;
    uint8_t alpha;  // of the first pixel when shown
  } cases[] = {
      {"packed BGRA", Ndi::kBGRA, 4, 2, 16, true, 0x80},
      {"padded rows", Ndi::kBGRA, 4, 2, 24, true, 0x80},
      {"no stride given", Ndi::kBGRA, 4, 2, 0, true, 0x80},
      {"BGRX is opaque", Ndi::kBGRX, 4, 2, 20, true, 0xff},
      {"stride below the row", Ndi::kBGRA, 4, 2, 12, false, 0},
      {"UYVY is not taken", Ndi::kUYVY, 4, 2, 8, false, 0},
      {"no size", Ndi::kBGRA, 0, 2, 0, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(size_t(std::max(c.stride, c.w * 4)) * c.h + 1, 0x80);
    // The pad bytes differ, so a copy that keeps them would show.
    for (int y = 0; y < c.h; ++y)
      for (int x = c.w * 4; x < c.stride; ++x) bytes[size_t(y) * c.stride + x] = 0x11;
    FramePtr f = NDISource::picture(frame(c.fourcc, c.w, c.h, c.stride, bytes), *pool);
    ASSERT_EQ(bool(f), c.shown) << c.what;
    if (!f) continue;
    EXPECT_EQ(f->width, c.w) << c.what;
    EXPECT_EQ(f->strides[0], c.w * 4) << c.what;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint8_t* p = &f->planes[0][size_t(y) * f->strides[0] + x * 4];
        EXPECT_EQ(p[0], 0x80) << c.what << " at " << x << "," << y;
        EXPECT_EQ(p[3], c.alpha) << c.what << " at " << x << "," << y;
      }
  }
  std::vector<uint8_t> none;
  EXPECT_FALSE(NDISource::picture(frame(Ndi::kBGRA, 4, 2, 16, none), *pool)) << "no data";
}

TEST(NDISound, TheFirstTwoPlanesBecomeLeftAndRight) {
  std::vector<float> samples(64, 0);
  struct Case {
    const char* what;
    int channels, count, strideBytes;
    uint32_t fourcc;
    bool taken;
    ptrdiff_t right;  // offset of the right plane in samples
  } cases[] = {
      {"mono feeds both sides", 1, 16, 64, Ndi::kFLTP, true, 0},
      {"stereo by its stride", 2, 16, 80, Ndi::kFLTP, true, 20},
      {"stride 0: one sample count later", 2, 16, 0, Ndi::kFLTP, true, 16},
      {"stride that overlaps the channels", 2, 16, 32, Ndi::kFLTP, false, 0},
      {"not planar float", 2, 16, 64, Ndi::fourCC('F', 'L', 'T', 'I'), false, 0},
      {"no samples", 2, 0, 64, Ndi::kFLTP, false, 0},
  };
  for (const Case& c : cases) {
    Ndi::AudioFrameV3 a;
    a.sampleRate = 48000;
    a.channels = c.channels;
    a.samples = c.count;
    a.channelStride = c.strideBytes;
    a.fourCC = c.fourcc;
    a.data = reinterpret_cast<uint8_t*>(samples.data());
    const float* planes[2] = {nullptr, nullptr};
    ASSERT_EQ(NDISource::channels(a, planes), c.taken) << c.what;
    if (!c.taken) continue;
    EXPECT_EQ(planes[0], samples.data()) << c.what;
    EXPECT_EQ(planes[1] - samples.data(), c.right) << c.what;
  }
}

TEST(NDISource, WithoutTheRuntimeItSaysSoAndNeverStarts) {
  Probe p(ndi("Nowhere"), nullptr);
  EXPECT_EQ(p.status(), "NDI runtime not found");
  p.start();
  EXPECT_EQ(p.running(), 0);
}

TEST(NDISource, ShowsTheSenderFollowsItsOutagesAndLeavesNothingBehind) {
  NdiDouble::fake("Outage Cam=0000ff,fourcc=BGRX,alpha=0,audio=2");
  int64_t receivers = NdiDouble::stat("receivers");
  auto sound = std::make_shared<SoundProbe>();
  {
    Probe p(ndi("outage cam"));
    p.audioFeed = sound;
    EXPECT_EQ(p.status(), "Connecting…");
    p.start();
    ASSERT_TRUE(until(p, [&] { return p.uploads > 3 && p.status().empty(); }, 10)) << p.status();
    EXPECT_EQ(p.lastPixel, 0xff0000ffu) << "blue, made opaque";
    {
      std::lock_guard<std::mutex> g(sound->m);
      EXPECT_GT(sound->chunks, 0);
      EXPECT_EQ(sound->left, 0.25f);
      EXPECT_EQ(sound->right, -0.5f);
      EXPECT_EQ(sound->rate, 48000);
    }

    // Still connected but silent: "No signal", the receiver kept.
    NdiDouble::fake("Outage Cam=,state=paused");
    ASSERT_TRUE(until(p, [&] { return p.status() == "No signal"; }, 5));
    EXPECT_EQ(NdiDouble::stat("receivers"), receivers + 1);
    NdiDouble::fake("Outage Cam=,state=on");
    ASSERT_TRUE(until(p, [&] { return p.status().empty(); }, 5));

    // Gone: "No signal", then the receiver is rebuilt; pictures resume on its return.
    NdiDouble::fake("Outage Cam=,state=gone");
    ASSERT_TRUE(until(p, [&] { return p.status() == "No signal"; }, 5));
    int before = p.uploads;
    NdiDouble::fake("Outage Cam=,state=on");
    ASSERT_TRUE(until(p, [&] { return p.uploads > before + 3 && p.status().empty(); }, 10)) << p.status();
    EXPECT_EQ(p.running(), 1);
  }
  EXPECT_EQ(NdiDouble::stat("receivers"), receivers) << "the receive thread ended with its receiver";
}

TEST(NDISource, FollowsASenderToItsNewAddressAndRecoversFromErrors) {
  NdiDouble::fake("Mover=00ff00,url=10.1.0.1:5961");
  Probe p(ndi("Mover"));
  p.start();
  ASSERT_TRUE(until(p, [&] { return p.uploads > 0; }, 10));
  NdiDouble::fake("Mover=,url=10.1.0.2:5961");
  int before = p.uploads;
  ASSERT_TRUE(until(p, [&] { return p.uploads > before + 3; }, 10)) << "reconnected at the new address";
  NdiDouble::fake("Mover=,error=1");
  before = p.uploads;
  ASSERT_TRUE(until(p, [&] { return p.uploads > before + 3; }, 5)) << "a capture error rebuilds the receiver at once";
}

TEST(NDISource, ASenderKnownByAddressOnlyIsTriedEveryThreeSeconds) {
  NdiDouble::fake("Hidden=ff0000,url=10.2.0.1:5961,state=gone");
  Source s = ndi("");
  s.raw["ndiUrl"] = "10.2.0.1:5961";
  Probe p(s);
  p.start();
  ASSERT_TRUE(until(p, [&] { return p.status() == "Connecting…"; }, 3));
  NdiDouble::fake("Hidden=,state=on");
  ASSERT_TRUE(until(p, [&] { return p.uploads > 0; }, 10));
  EXPECT_EQ(p.lastPixel, 0xffff0000u);
}

TEST(NDISource, RuntimeWithoutVersion3CaptureShowsPicturesAndDropsSound) {
  auto l = Ndi::Lib::open({NdiDouble::variant("v2")});
  ASSERT_TRUE(l);
  reinterpret_cast<void (*)(const char*)>(dlsym(l->handle, "vlndi_fake"))("Old Runtime=ffffff,audio=2");
  Ndi::Finder finder(&*l);
  auto sound = std::make_shared<SoundProbe>();
  {
    Probe p(ndi("Old Runtime"), &*l, &finder);
    p.audioFeed = sound;
    p.start();
    ASSERT_TRUE(until(p, [&] { return p.uploads > 5; }, 10));
  }
  std::lock_guard<std::mutex> g(sound->m);
  EXPECT_EQ(sound->chunks, 0);
}

TEST(NDISource, StopThenStartLeavesOneLoop) {
  NdiDouble::fake("Restart=ffffff");
  int64_t receivers = NdiDouble::stat("receivers");
  Probe p(ndi("Restart"));
  p.start();
  ASSERT_TRUE(until(p, [&] { return p.uploads > 0; }, 10));
  p.stop();
  p.start();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return p.running() == 1; }, 2));
  ASSERT_TRUE(TestSupport::waitUntil([&] { return NdiDouble::stat("receivers") == receivers + 1; }, 5));
  p.stop();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return p.running() == 0; }, 2));
  EXPECT_EQ(NdiDouble::stat("receivers"), receivers);
}
