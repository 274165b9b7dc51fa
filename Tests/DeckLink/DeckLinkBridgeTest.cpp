// The capture-card bridge on the stand-in runtime: the device walk, opening and delivering a
// capture, and the playout timing (preroll with silence, catching up, the queue cap, sound
// kept with the pictures, row padding).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "DeckLinkDouble/FakeDeckLink.h"
#include "Platform/DeckLink/DeckLinkBridge.h"
#include "Support/TestSupport.h"

namespace {
FakeDeckLink& fake() {
  static FakeDeckLink* f = [] {
    void* h = dlopen(std::getenv("VL_DECKLINK_LIB"), RTLD_NOW | RTLD_LOCAL);
    return reinterpret_cast<FakeDeckLink* (*)()>(dlsym(h, "vldl_fake"))();
  }();
  return *f;
}

void devices(const char* list) {
  setenv("VL_FAKE_DECKLINK", list, 1);
  fake().reset();
}

const char* kRoom = "Card A|in,out|0|16;Player|out|2|15;Ghost||0|16;Old|in|1|14";

std::string name(int index, int length = 64) {
  char buf[64] = "untouched";
  return vldl_device_info(index, buf, length, nullptr, nullptr) ? std::string(buf) : "(none)";
}
}  // namespace

TEST(DeckLinkBridge, DevicesAreCountedOnlyWithAnInputOrOutput) {
  devices(kRoom);
  EXPECT_EQ(vldl_available(), 1);
  char version[8];
  EXPECT_EQ(vldl_api_version(version, sizeof version), 1);
  EXPECT_STREQ(version, "12.9 (t");
  ASSERT_EQ(vldl_device_count(), 3) << "the device without either is skipped";
  int32_t cap = -1, play = -1;
  struct Row {
    int index;
    const char* name;
    int capture, play, busy, outBusy;
  } rows[] = {{0, "Card A", 1, 1, 0, 0}, {1, "Player", 0, 1, 0, 1}, {2, "Old", 1, 0, 1, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(vldl_device_info(r.index, nullptr, 0, &cap, &play), 1);
    EXPECT_EQ(name(r.index), r.name);
    EXPECT_EQ(cap, r.capture) << r.name;
    EXPECT_EQ(play, r.play) << r.name;
    EXPECT_EQ(vldl_device_capture_busy(r.index), r.busy) << r.name;
    EXPECT_EQ(vldl_out_busy(r.index), r.outBusy) << r.name;
  }
  EXPECT_EQ(name(0, 3), "Ca") << "cut to the buffer, still terminated";
  EXPECT_EQ(name(3), "(none)");
  EXPECT_EQ(vldl_device_capture_busy(3), -1);
  EXPECT_EQ(vldl_out_busy(7), -1);
  devices("-|in|0|16");
  EXPECT_EQ(name(0), "Blackmagic device") << "a device without a name";
}

TEST(DeckLinkBridge, ADriverWithOtherInterfaceIdentifiersIsLeftOutWithOneLine) {
  devices("Card A|in,out|0|16;Alien|in,out|0|0");
  TestSupport::LogCapture log;
  EXPECT_EQ(vldl_device_count(), 1);
  EXPECT_EQ(name(0), "Card A");
  EXPECT_EQ(name(1), "(none)");
  EXPECT_EQ(vldl_device_capture_busy(1), -1);
  EXPECT_FALSE(vldl_out_open(1, 0, 2, nullptr, 0));
  int said = 0;
  for (const auto& line : log.lines())
    if (line.find("answers none of the interfaces this build knows; it is left out") != std::string::npos) ++said;
  EXPECT_EQ(said, 1) << "said once, not on every walk";
}

TEST(DeckLinkBridge, OpeningAnInputFailsWithTheTextOfTheCause) {
  devices(kRoom);
  struct Row {
    int index;
    const char* text;
  } rows[] = {{1, "This device cannot capture"},
              {3, "No device"},
              {2, "The input would not open. Is another app using it?"}};
  for (const Row& r : rows) {
    char error[256] = "";
    EXPECT_EQ(vldl_capture_open(r.index, "sdi", 2, nullptr, nullptr, nullptr, nullptr, error, sizeof error), nullptr);
    EXPECT_STREQ(error, r.text);
  }
  EXPECT_DOUBLE_EQ(vldl_capture_idle_seconds(nullptr), 1e9);
}

namespace {
struct Sink {
  std::mutex m;
  std::vector<VLDLStatus> statuses;
  std::vector<std::string> modes;
  int frames = 0, rowBytes = 0, width = 0, audioPackets = 0;
  uint32_t audioFrames = 0, audioChannels = 0;
};
}  // namespace

TEST(DeckLinkBridge, ACaptureReportsTheSignalAndDeliversPicturesAndSound) {
  devices(kRoom);
  Sink sink;
  auto onVideo = [](void* c, const void*, int32_t w, int32_t, int32_t row, uint32_t) {
    auto* s = static_cast<Sink*>(c);
    std::lock_guard<std::mutex> g(s->m);
    s->frames += 1, s->width = w, s->rowBytes = row;
  };
  auto onAudio = [](void* c, const int16_t*, uint32_t n, uint32_t ch) {
    auto* s = static_cast<Sink*>(c);
    std::lock_guard<std::mutex> g(s->m);
    s->audioPackets += 1, s->audioFrames = n, s->audioChannels = ch;
  };
  auto onStatus = [](void* c, const VLDLStatus* st) {
    auto* s = static_cast<Sink*>(c);
    std::lock_guard<std::mutex> g(s->m);
    s->statuses.push_back(*st);
    s->modes.push_back(st->modeName);
  };
  char error[256] = "";
  VLDLCapture* cap = vldl_capture_open(0, "hdmi", 2, &sink, onVideo, onAudio, onStatus, error, sizeof error);
  ASSERT_NE(cap, nullptr) << error;
  EXPECT_EQ(fake().connector, 2);
  EXPECT_LT(vldl_capture_idle_seconds(cap), 1.0);
  auto count = [&](auto fn) {
    std::lock_guard<std::mutex> g(sink.m);
    return fn();
  };
  ASSERT_TRUE(TestSupport::waitUntil([&] { return count([&] { return sink.frames >= 3; }); }, 5));
  {
    std::lock_guard<std::mutex> g(sink.m);
    ASSERT_GE(sink.statuses.size(), 2u);
    EXPECT_EQ(sink.statuses[0].kind, 0) << "started";
    EXPECT_EQ(sink.statuses[0].height, 1080);
    EXPECT_EQ(sink.statuses[0].fieldKind, 1);
    EXPECT_NEAR(sink.statuses[0].fps, 29.97, 0.01);
    EXPECT_EQ(sink.modes[0], "1080i59.94");
    EXPECT_EQ(sink.statuses[1].kind, 1) << "the first frame always reports";
    EXPECT_EQ(sink.statuses.size(), 2u) << "later frames report only changes";
    EXPECT_EQ(sink.width, 1280);
    EXPECT_EQ(sink.rowBytes, 1280 * 2 + 64);
    EXPECT_EQ(sink.audioFrames, 1600u);
    EXPECT_EQ(sink.audioChannels, 2u);
  }
  {
    std::lock_guard<std::mutex> g(fake().m);
    fake().signal = false;
  }
  ASSERT_TRUE(TestSupport::waitUntil([&] { return count([&] { return sink.statuses.back().kind == 2; }); }, 5));
  int frames = count([&] { return sink.frames; }), packets = count([&] { return sink.audioPackets; });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return count([&] { return sink.audioPackets > packets + 2; }); }, 5));
  EXPECT_LE(count([&] { return sink.frames; }), frames + 1) << "no pictures without a signal, sound goes on";
  vldl_capture_close(cap);
  int after = count([&] { return sink.audioPackets; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(count([&] { return sink.audioPackets; }), after) << "nothing reaches the caller after close";
}

TEST(DeckLinkBridge, AnUnknownConnectorLeavesTheCardsChoice) {
  devices(kRoom);
  for (const char* word : {"HDMI", "", "usb"}) {
    char error[256] = "";
    VLDLCapture* cap = vldl_capture_open(0, word, 0, nullptr, nullptr, nullptr, nullptr, error, sizeof error);
    ASSERT_NE(cap, nullptr) << error;
    EXPECT_EQ(fake().connector, 0) << word;
    vldl_capture_close(cap);
  }
}

namespace {
// An open output of "Card A" in 1080p29.97 with stereo sound.
VLDLOutput* openOutput(int channels = 2) {
  char error[256] = "";
  VLDLOutput* o = vldl_out_open(0, static_cast<int32_t>(0x48703239) /* Hp29 */, channels, error, sizeof error);
  EXPECT_NE(o, nullptr) << error;
  return o;
}
std::vector<uint8_t> picture(int row = 3840) { return std::vector<uint8_t>(size_t(row) * 1080, 7); }
uint32_t stat(VLDLOutput* o, int which) {
  uint32_t v[4] = {};
  int32_t mode = -1;
  vldl_out_stats(o, &v[0], &v[1], &v[2], &v[3], &mode);
  return which == 4 ? static_cast<uint32_t>(mode) : v[which];
}
}  // namespace

TEST(DeckLinkBridge, PlayoutOpensOnlyAModeTheDeviceLists) {
  devices(kRoom);
  struct Row {
    int index, mode;
    const char* text;
  } rows[] = {{0, 0x12345678, "This device has no such format"},
              {2, 0x48703239, "This device cannot play out"},
              {5, 0x48703239, "No Blackmagic device found"}};
  for (const Row& r : rows) {
    char error[256] = "";
    EXPECT_EQ(vldl_out_open(r.index, r.mode, 2, error, sizeof error), nullptr);
    EXPECT_STREQ(error, r.text);
  }
  EXPECT_EQ(vldl_out_mode_count(0), 4);
  int32_t code = 0, w = 0, h = 0, scale = 0, duration = 0, interlaced = -1;
  char modeName[8];
  ASSERT_EQ(vldl_out_mode_info(0, 3, &code, modeName, 8, &w, &h, &scale, &duration, &interlaced), 1);
  EXPECT_STREQ(modeName, "NTSC");
  EXPECT_EQ(h, 486);
  EXPECT_EQ(interlaced, 1);
  EXPECT_EQ(vldl_out_mode_info(0, 4, &code, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(DeckLinkBridge, ThreeFramesPrerollBehindThreeFramesOfSilence) {
  devices(kRoom);
  VLDLOutput* o = openOutput();
  std::vector<int16_t> sound(2048, 500);
  EXPECT_EQ(vldl_out_audio(o, sound.data(), 1024), 1024u) << "taken before the start, but not queued";
  auto pic = picture();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(vldl_out_frame(o, pic.data(), 3840), 1);
  {
    std::lock_guard<std::mutex> g(fake().m);
    EXPECT_EQ(fake().calls, (std::vector<std::string>{"schedule", "schedule", "schedule", "flush", "silence", "start"}));
    EXPECT_EQ(fake().audioBlocks, (std::vector<uint32_t>{4804}));
    EXPECT_EQ(fake().scheduleTimes, (std::vector<int64_t>{0, 1001, 2002}));
  }
  EXPECT_EQ(stat(o, 0), 3u);
  EXPECT_EQ(stat(o, 4), 1u);
  vldl_out_close(o);
}

TEST(DeckLinkBridge, AFullQueueSkipsAFrameAndALateCallerIsMovedAhead) {
  devices(kRoom);
  VLDLOutput* o = openOutput();
  auto pic = picture();
  for (int i = 0; i < 3; ++i) vldl_out_frame(o, pic.data(), 3840);
  {
    std::lock_guard<std::mutex> g(fake().m);
    fake().bufferedVideo = 6;
  }
  EXPECT_EQ(vldl_out_frame(o, pic.data(), 3840), 1) << "a skipped frame is not a failure";
  EXPECT_EQ(stat(o, 2), 1u);
  EXPECT_EQ(stat(o, 0), 3u);
  EXPECT_EQ(vldl_out_failed_frames(o), 0);
  {
    std::lock_guard<std::mutex> g(fake().m);
    fake().bufferedVideo = 2;
    fake().streamTime = 10 * 1001;  // the caller stalled for seven frames
  }
  EXPECT_EQ(vldl_out_frame(o, pic.data(), 3840), 1);
  EXPECT_EQ(stat(o, 1), 1u);
  {
    std::lock_guard<std::mutex> g(fake().m);
    EXPECT_EQ(fake().scheduleTimes.back(), 12 * 1001);
  }
  vldl_out_close(o);
}

TEST(DeckLinkBridge, PaddedRowsLoseTheirPaddingAndShortRowsAreRefused) {
  devices(kRoom);
  VLDLOutput* o = openOutput();
  const int row = 3840 + 16;
  std::vector<uint8_t> pic(size_t(row) * 1080);
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < row; ++x) pic[size_t(y) * row + x] = x < 3840 ? uint8_t(y) : 0xEE;
  ASSERT_EQ(vldl_out_frame(o, pic.data(), row), 1);
  {
    std::lock_guard<std::mutex> g(fake().m);
    const auto& got = fake().frames.back();
    ASSERT_EQ(got.size(), size_t(3840) * 1080);
    bool rowsRight = true;
    for (int y = 0; y < 1080 && rowsRight; ++y) rowsRight = got[size_t(y) * 3840] == uint8_t(y) && got[size_t(y) * 3840 + 3839] == uint8_t(y);
    EXPECT_TRUE(rowsRight);
  }
  EXPECT_EQ(vldl_out_frame(o, pic.data(), 100), 0) << "rows shorter than the picture are never read past";
  EXPECT_EQ(vldl_out_failed_frames(o), 1);
  vldl_out_close(o);
}

TEST(DeckLinkBridge, SoundFarAheadLosesWholeBlocksUntilTheDriftIsSmall) {
  devices(kRoom);
  VLDLOutput* o = openOutput();
  auto pic = picture();
  for (int i = 0; i < 3; ++i) vldl_out_frame(o, pic.data(), 3840);
  std::vector<int16_t> block(2048, 300);
  auto queued = [](uint32_t n) {
    std::lock_guard<std::mutex> g(fake().m);
    fake().bufferedAudio = n;
  };
  auto blocks = [] {
    std::lock_guard<std::mutex> g(fake().m);
    return fake().audioBlocks;
  };
  queued(4805);  // the three prerolled frames' worth: in step with the pictures
  for (int i = 0; i < 101; ++i) ASSERT_EQ(vldl_out_audio(o, block.data(), 1024), 1024u);
  EXPECT_EQ(blocks().size(), 102u) << "the first 100 measurements only set the reference";
  queued(4805 + 14400);  // 0.3 s of sound ahead
  int dropped = 0;
  std::vector<uint32_t> sizes;
  for (int i = 0; i < 40; ++i) {
    size_t before = blocks().size();
    ASSERT_EQ(vldl_out_audio(o, block.data(), 1024), 1024u);
    if (blocks().size() == before) ++dropped;
    else sizes.push_back(blocks().back());
  }
  EXPECT_GE(dropped, 3);
  for (uint32_t s : sizes) EXPECT_TRUE(s == 1024 || s == 1023) << s << ": never part of a block dropped";
  {
    std::lock_guard<std::mutex> g(fake().m);
    EXPECT_EQ(fake().lastAudio.size() % 2, 0u) << "both channels of every frame";
  }
  vldl_out_close(o);
}

TEST(DeckLinkBridge, WithSyncSetEveryFrameIsShownAtOnce) {
  devices(kRoom);
  setenv("VL_SDI_SYNC", "", 1);
  VLDLOutput* o = openOutput();
  unsetenv("VL_SDI_SYNC");
  auto pic = picture();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vldl_out_frame(o, pic.data(), 3840), 1);
  EXPECT_EQ(stat(o, 4), 0u);
  EXPECT_EQ(stat(o, 3), 0u);
  {
    std::lock_guard<std::mutex> g(fake().m);
    EXPECT_EQ(fake().calls, (std::vector<std::string>(4, "display")));
  }
  vldl_out_close(o);
}
