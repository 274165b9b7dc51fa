// Screen sources: which display part or window a memo names, the configured sizes, and the
// X11 grabber's shared images.
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "Engine/Sources/ScreenArea.h"
#include "Engine/Sources/ScreenSource.h"
#include "Support/TestSupport.h"

namespace {
Source screen(json raw) {
  Source s;
  s.id = "x1";
  s.type = "screen";
  s.raw = std::move(raw);
  return s;
}
// A top-level window of ours where it asks to be (no window manager moves it).
void place(QWidget& w, const char* title, QRect at) {
  w.setWindowFlags(Qt::Window | Qt::X11BypassWindowManagerHint);
  w.setWindowTitle(title);
  w.setGeometry(at);
  w.show();
}
const std::vector<ScreenCapture::Display> kDisplays = {{11, "A", 0, 0, 1920, 1080}, {12, "B", 1920, 0, 1280, 720}};
const std::vector<ScreenCapture::Window> kWindows = {{101, "Notes – draft", "Editor", 800, 600, 0},
                                                     {102, "Notes", "Editor", 1200, 900, 0},
                                                     {103, "Player", "Video", 640, 360, 0}};
}  // namespace

TEST(ScreenArea, OutputSizesAreEvenAndAtMost3840) {
  struct Case {
    double w, h;
    QSize out;
  };
  const Case cases[] = {{5120, 2880, {3840, 2160}}, {1000, 3, {1000, 2}}, {1281, 720, {1280, 720}},
                        {0.5, 0.5, {2, 2}},         {NAN, 720, {2, 720}}, {2160, 3840, {2160, 3840}}};
  for (const Case& c : cases) EXPECT_EQ(ScreenArea::output(c.w, c.h), c.out) << c.w << "x" << c.h;
}

TEST(ScreenSource, MemoFindsItsDisplayPartOrWindow) {
  struct Case {
    json raw;
    std::optional<uint32_t> window;
    QRect area;
  };
  json half = {{"x", 0}, {"w", 0.5}};
  const Case cases[] = {
      {{{"screen", {{"kind", "display"}, {"displayId", 12}}}}, std::nullopt, {1920, 0, 1280, 720}},
      {{{"screen", {{"kind", "display"}, {"displayId", 11}}}, {"frame", half}}, std::nullopt, {0, 0, 960, 1080}},
      {{{"screen", {{"kind", "display"}, {"displayId", 11}}}, {"frame", {{"w", 0}}}}, std::nullopt, {0, 0, 96, 1080}},
      // A part past the display's edge is kept on it.
      {{{"screen", {{"kind", "display"}, {"displayId", 11}}}, {"frame", {{"x", 0.8}, {"w", 0.5}}}}, std::nullopt, {1536, 0, 384, 1080}},
      {{{"screen", {{"kind", "display"}, {"displayId", 11}}}, {"frame", {{"x", -3}, {"y", 9}, {"h", 4}}}}, std::nullopt, {0, 1026, 1920, 54}},
      // A gone or nonsense display number reads as the first display.
      {{{"screen", {{"kind", "display"}, {"displayId", 99}}}}, std::nullopt, {0, 0, 1920, 1080}},
      {{{"screen", {{"kind", "display"}, {"displayId", -1e300}}}}, std::nullopt, {0, 0, 1920, 1080}},
      {{{"screen", {{"kind", "other"}, {"displayId", 12}}}, {"frame", half}}, std::nullopt, {1920, 0, 1280, 720}},
      {{{"screen", {{"kind", "window"}, {"app", "Editor"}, {"title", "Notes"}}}, {"frame", half}}, 102u, {}},
      {{{"screen", {{"kind", "window"}, {"app", "Editor"}, {"title", "Notes –"}}}}, 101u, {}},
      {{{"screen", {{"kind", "window"}, {"app", "Editor"}, {"title", ""}}}}, 101u, {}},
      {{{"screen", {{"kind", "app"}, {"app", "Editor"}}}}, 102u, {}},
  };
  for (const Case& c : cases) {
    std::optional<ScreenSource::Target> t = ScreenSource::find(screen(c.raw), kDisplays, kWindows);
    ASSERT_TRUE(t) << c.raw.dump();
    EXPECT_EQ(t->window, c.window) << c.raw.dump();
    if (!c.window) EXPECT_EQ(t->area, c.area) << c.raw.dump();
  }
  EXPECT_EQ(ScreenSource::find(screen({{"screen", {{"kind", "other"}}}, {"frame", half}}), kDisplays, {})->out,
            QSize(1920, 1080));
  EXPECT_EQ(ScreenSource::find(screen({{"screen", {{"kind", "display"}, {"displayId", 11}}}, {"frame", half}}), kDisplays, {})->out,
            QSize(960, 1080));
  for (json gone : {json{{"kind", "window"}, {"app", "Editor"}, {"title", "Mail"}}, json{{"kind", "app"}, {"app", "Nope"}}})
    EXPECT_FALSE(ScreenSource::find(screen({{"screen", gone}}), kDisplays, kWindows)) << gone.dump();
  EXPECT_FALSE(ScreenSource::find(screen({{"screen", json::object()}}), {}, kWindows));
}

TEST(ScreenSource, SoundGoesWithTheChosenProgram) {
  const std::vector<ScreenCapture::Window> windows = {
      {201, "Doc", "Editor", 800, 600, 41}, {202, "Doc 2", "Editor", 1200, 900, 42}, {203, "Clip", "Video", 640, 360, 0}};
  struct Case {
    json memo;
    std::vector<uint32_t> soundOf;
  } cases[] = {
      {{{"kind", "window"}, {"app", "Editor"}, {"title", "Doc"}}, {41}},
      {{{"kind", "app"}, {"app", "Editor"}}, {42, 41}},  // the largest window's program first
      {{{"kind", "window"}, {"app", "Video"}, {"title", "Clip"}}, {0}},  // no process named: no program's sound
      {{{"kind", "display"}}, {}},  // every other program
  };
  for (const Case& c : cases) {
    auto t = ScreenSource::find(screen({{"screen", c.memo}}), kDisplays, windows);
    ASSERT_TRUE(t) << c.memo.dump();
    EXPECT_EQ(t->soundOf, c.soundOf) << c.memo.dump();
  }
}

TEST(ScreenSource, AnAndroidPhoneIsItsMirrorWindowWithSound) {
  using W = ScreenCapture::Window;
  struct Case {
    const char* what;
    std::vector<W> windows;
    std::optional<uint32_t> found;
  } cases[] = {
      {"titled first", {{1, "Pixel", "scrcpy", 900, 900, 5}, {2, "Android phone", "Viewer", 400, 800, 6}}, 2u},
      {"a titled window too small is passed over", {{2, "Android phone", "Viewer", 100, 800, 6}, {3, "Pixel", "Scrcpy", 300, 600, 7}}, 3u},
      {"the largest of the tool's", {{3, "a", "scrcpy", 300, 600, 7}, {4, "b", "my-scrcpy", 500, 900, 8}, {5, "c", "Editor", 2000, 2000, 9}}, 4u},
      {"none", {{5, "c", "Editor", 2000, 2000, 9}}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto m = ScreenSource::findMirror(c.windows);
    EXPECT_EQ(m ? std::optional<uint32_t>(m->id) : std::nullopt, c.found) << c.what;
  }
  auto t = ScreenSource::find(screen({{"android", true}, {"screen", {{"kind", "display"}}}}), kDisplays, cases[0].windows);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->window, 2u);
  EXPECT_EQ(t->out, QSize(2160, 2160));
  EXPECT_EQ(t->soundOf, std::vector<uint32_t>{6});
  EXPECT_FALSE(ScreenSource::find(screen({{"android", true}}), kDisplays, cases[3].windows)) << "no mirror: choose again";
}

TEST(ScreenSource, WithoutAMemoNothingIsCaptured) {
  ScreenSource s(screen(json::object()));
  EXPECT_EQ(s.status(), "Screen not shared");
  s.start();
  EXPECT_FALSE(s.capturing());
  EXPECT_EQ(s.status(), "Screen not shared");
  s.stop();
}

// The X11 grabber lends each frame its shared image: a held image is never written again, a
// released one is, and a frame outlives its grabber.
TEST(ScreenGrab, FramesReadTheSharedImageInPlace) {
  QWidget red;
  red.setStyleSheet("background: #ff0000;");
  place(red, "Red", {0, 0, 160, 120});
  auto grabber = ScreenCapture::openArea(0, 0, 64, 48);
  if (!grabber) GTEST_SKIP() << "no X11 screen with shared memory";
  auto pool = FramePool::make(3);
  auto redAt = [](const FramePtr& f) {
    const uint8_t* p = f->bytes(0) + size_t(20) * size_t(f->strides[0]) + 30 * 4;
    return p[0] < 30 && p[1] < 30 && p[2] > 225;
  };
  FramePtr first;
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    first = grabber->grab(*pool);
    return first && redAt(first);
  }, 5));
  EXPECT_EQ(first->format, CpuFrame::Format::BGRX);
  EXPECT_EQ(first->width, 64);
  EXPECT_EQ(first->byteCount(0), size_t(64 * 48 * 4));
  std::vector<FramePtr> held{first};
  while (held.size() < 4) {
    held.push_back(grabber->grab(*pool));
    ASSERT_TRUE(held.back());
    for (size_t i = 0; i + 1 < held.size(); ++i) EXPECT_NE(held[i]->bytes(0), held.back()->bytes(0)) << "a held image was written again";
  }
  EXPECT_FALSE(grabber->grab(*pool)) << "every image held: nothing is overwritten";
  const uint8_t* freed = held[1]->bytes(0);
  held[1].reset();
  FramePtr again = grabber->grab(*pool);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->bytes(0), freed);
  grabber.reset();
  EXPECT_TRUE(redAt(again)) << "still readable after the grabber closed";

  // The pointer is drawn in only when asked.
  auto notRed = [](const FramePtr& f) {
    int n = 0;
    for (size_t i = 0; i < f->byteCount(0); i += 4) n += !(f->bytes(0)[i] < 30 && f->bytes(0)[i + 1] < 30 && f->bytes(0)[i + 2] > 225);
    return n;
  };
  QCursor::setPos(24, 16);
  auto pointer = ScreenCapture::openArea(0, 0, 64, 48);
  ASSERT_TRUE(pointer);
  EXPECT_EQ(notRed(pointer->grab(*pool)), 0);
  pointer->setCursor(true);
  FramePtr drawn;
  EXPECT_TRUE(TestSupport::waitUntil([&] { return drawn = pointer->grab(*pool), notRed(drawn) > 0; }, 5)) << "no pointer drawn";
  if (const char* dir = std::getenv("VL_SNAPSHOT_DIR"); dir && drawn)
    QImage(drawn->bytes(0), drawn->width, drawn->height, drawn->strides[0], QImage::Format_RGB32).save(QString(dir) + "/screen-pointer.png");
}

// A start that found nothing to capture has ended: the next start looks again.
TEST(ScreenSource, AStartAfterAFailedOneLooksAgain) {
  QWidget late;
  place(late, "Late window", {10, 10, 120, 90});
  std::string app;
  TestSupport::waitUntil([&] {
    for (const auto& w : ScreenCapture::windows())
      if (w.title == "Late window") app = w.app;
    return !app.empty();
  }, 5);
  if (app.empty()) GTEST_SKIP() << "no X11 window list here";
  late.hide();
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    for (const auto& w : ScreenCapture::windows())
      if (w.title == "Late window") return false;
    return true;
  }, 5));
  ScreenSource s(screen({{"screen", {{"kind", "window"}, {"app", app}, {"title", "Late window"}}}}));
  s.start();
  EXPECT_TRUE(TestSupport::waitUntil([&] { return s.status() == "Choose this screen or window again"; }, 5)) << s.status();
  EXPECT_TRUE(TestSupport::waitUntil([&] { return !s.capturing(); }, 5));
  late.show();
  TestSupport::waitUntil([] { return false; }, 0.3);
  s.start();
  EXPECT_TRUE(TestSupport::waitUntil([&] { return s.status() == "120×90"; }, 5)) << s.status();
  EXPECT_TRUE(s.capturing());
  s.stop();
  EXPECT_FALSE(s.capturing());
}
