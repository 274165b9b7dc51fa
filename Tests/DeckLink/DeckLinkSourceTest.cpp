// The capture-card source: its labels and device lookup, the frames it hands the engine, and
// its held, running and turned-on states on the stand-in runtime.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "Engine/Sources/DeckLinkSource.h"
#include "Platform/DeckLink/DeckLinkSdk.h"
#include "Support/TestSupport.h"

TEST(DeckLinkSource, ModeLabelsNameLinesScanAndRate) {
  struct Row {
    int height;
    double fps;
    int field;
    const char* label;
  } rows[] = {{1080, 29.97, 1, "1080i59.94"}, {720, 50, 0, "720p50"}, {1080, 23.976, 2, "1080PsF23.98"},
              {1080, 25, 0, "1080p25"},      {576, 25, 1, "576i50"}, {0, 0, 0, "0p0"}};
  for (const Row& r : rows) EXPECT_EQ(DeckLinkSource::modeLabel(r.height, r.fps, r.field), r.label);
}

TEST(DeckLinkSource, TheDeviceKeyIsAnIndexOrACardName) {
  const std::vector<std::string> names = {"Card A", "Player"};
  struct Row {
    json device;
    std::optional<int> index;
  } rows[] = {{" 2 ", 2},        {"", 0},      {nullptr, 0},       {"Player", 1},          {"Player input", 1},
              {"player", std::nullopt}, {3, 3}, {1e12, std::nullopt}, {"Nobody", std::nullopt}, {"-1", -1}};
  for (const Row& r : rows) {
    json raw = r.device.is_null() ? json::object() : json{{"device", r.device}};
    EXPECT_EQ(DeckLinkSource::deviceIndex(raw, names), r.index) << raw.dump();
  }
  EXPECT_EQ(DeckLinkSource::deviceIndex({{"device", "Card A"}}, {}), std::nullopt) << "no cards: no name matches";
}

TEST(DeckLinkSource, TestSwitchesReadTheirValues) {
  using A = std::vector<std::string>;
  auto s = DeckLinkSource::switchesOf(A{"p", "--bm-turn-on", "card", "--bm-busy", "-7"});
  EXPECT_TRUE(s.log);
  EXPECT_EQ(s.turnOn, "card");
  EXPECT_EQ(s.busy, -7);
  for (const char* bad : {"x1", "", "99999999999", "1.5"}) EXPECT_FALSE(DeckLinkSource::switchesOf(A{"p", "--bm-busy", bad}).busy) << bad;
  EXPECT_FALSE(DeckLinkSource::switchesOf(A{"p", "--bm-busy"}).busy);
  auto bare = DeckLinkSource::switchesOf(A{"p", "--bm-turn-on"});
  EXPECT_TRUE(bare.log);
  EXPECT_EQ(bare.turnOn, "");
}

TEST(DeckLinkSource, CardFramesArePackedWithoutTheirPaddingInTheMatrixOfTheirSize) {
  auto pool = FramePool::make();
  struct Row {
    int w, h;
    CpuFrame::Matrix matrix;
  } rows[] = {{720, 576, CpuFrame::Matrix::BT601}, {720, 486, CpuFrame::Matrix::BT601}, {1280, 720, CpuFrame::Matrix::BT709}};
  for (const Row& r : rows) {
    const int row = r.w * 2 + 32;
    std::vector<uint8_t> bytes(size_t(row) * r.h, 0xEE);
    for (int y = 0; y < r.h; ++y) std::fill_n(bytes.begin() + int64_t(y) * row, r.w * 2, uint8_t(y));
    FramePtr f = DeckLinkSink::picture(bytes.data(), r.w, r.h, row, Dl::k2vuy, *pool);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->format, CpuFrame::Format::UYVY);
    EXPECT_EQ(f->matrix, r.matrix) << r.h;
    bool clean = true;
    for (int y = 0; y < r.h; ++y) {
      const uint8_t* p = f->planes[0].data() + int64_t(y) * f->strides[0];
      clean &= std::all_of(p, p + r.w * 2, [y](uint8_t b) { return b == uint8_t(y); });
    }
    EXPECT_TRUE(clean) << r.h;
  }
  std::vector<uint8_t> bytes(64 * 4 * 2);
  EXPECT_TRUE(DeckLinkSink::picture(bytes.data(), 64, 2, 256, Dl::kBGRA, *pool));
  EXPECT_FALSE(DeckLinkSink::picture(bytes.data(), 64, 2, 255, Dl::kBGRA, *pool)) << "rows too short";
  EXPECT_FALSE(DeckLinkSink::picture(bytes.data(), 64, 2, 256, Dl::code("v210"), *pool)) << "unknown format";
}

namespace {
void cards(const char* list) { setenv("VL_FAKE_DECKLINK", list, 1); }

std::shared_ptr<DeckLinkSource> card(json raw) {
  Source s;
  s.id = "card";
  s.name = "Booth card";
  s.type = "bminput";
  s.raw = std::move(raw);
  return std::make_shared<DeckLinkSource>(s);
}

bool statusBecomes(DeckLinkSource& s, const std::string& text, double seconds = 5) {
  return TestSupport::waitUntil([&] { return s.status() == text; }, seconds);
}
}  // namespace

TEST(DeckLinkSource, ARunningCardShowsItsModeAndPushesFrames) {
  cards("Booth|in|0|15");
  auto s = card({{"device", "Booth input"}, {"connection", "HDMI"}});
  s->start();
  EXPECT_TRUE(statusBecomes(*s, "1080i59.94")) << s->status();
  EXPECT_TRUE(TestSupport::waitUntil([&] { return s->framesReceived() >= 3; }, 5));
  EXPECT_EQ(s->sink().lastW, 1280);
  s->stop();
  QCoreApplication::processEvents();
  TestSupport::waitUntil([] { return false; }, 0.2);
  int64_t n = s->framesReceived();
  TestSupport::waitUntil([] { return false; }, 0.2);
  EXPECT_EQ(s->framesReceived(), n) << "a stopped source receives nothing";
}

TEST(DeckLinkSource, ASourceOffHereWaitsForTurnOn) {
  cards("Booth|in|0|16");
  auto s = card({{"offHere", true}});
  EXPECT_EQ(s->status(), "Off here \u00b7 Turn on to use here");
  EXPECT_TRUE(s->isHeld());
  s->start();
  TestSupport::waitUntil([] { return false; }, 0.3);
  EXPECT_EQ(s->status(), "Off here \u00b7 Turn on to use here");
  EXPECT_EQ(s->framesReceived(), 0);
  s->turnOn();
  EXPECT_TRUE(statusBecomes(*s, "1080i59.94")) << s->status();
  EXPECT_FALSE(s->isHeld());
  s->stop();
}

TEST(DeckLinkSource, ABusyCardStaysHeldEvenAfterTurnOnButAnUnknownOneOpens) {
  cards("Booth|in|1|16");
  auto busy = card(json::object());
  busy->start();
  EXPECT_TRUE(statusBecomes(*busy, "In use by another app \u00b7 Turn on to use here")) << busy->status();
  EXPECT_TRUE(busy->isHeld());
  busy->turnOn();
  TestSupport::waitUntil([] { return false; }, 0.3);
  EXPECT_EQ(busy->status(), "In use by another app \u00b7 Turn on to use here");
  busy->stop();

  cards("Booth|in|-1|16");  // the busy state cannot be read
  auto unknown = card(json::object());
  unknown->start();
  EXPECT_TRUE(statusBecomes(*unknown, "Status unknown \u00b7 Turn on to use here")) << unknown->status();
  unknown->turnOn();
  EXPECT_TRUE(statusBecomes(*unknown, "1080i59.94")) << unknown->status();
  unknown->stop();
}

TEST(DeckLinkSource, AMissingCardReadsNoDevice) {
  cards("Booth|in|0|16");
  auto s = card({{"device", "Elsewhere"}});
  s->start();
  TestSupport::waitUntil([] { return false; }, 0.3);
  EXPECT_EQ(s->status(), "No device");
  s->stop();
}

// Dropped while its queue still works for it: the source goes on the main thread, never on its
// own queue's thread (which would join itself).
TEST(DeckLinkSource, ASourceDroppedWhileItsQueueWorksGoesCleanly) {
  cards("Booth|in|0|16");
  for (int i = 0; i < 25; ++i) {
    auto s = card(json::object());
    s->start();
    TestSupport::waitUntil([] { return false; }, 0.002 * (i % 5));
    s->stop();
    s.reset();
  }
  TestSupport::waitUntil([] { return false; }, 0.2);
  SUCCEED();
}
