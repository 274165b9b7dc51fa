// Monitors put up only pictures they have not shown: the pace on a fake clock (new keys, at most
// the output's rate, fresh pictures for snapshots), and both monitor widgets leaving an
// unchanged texture alone while presenting a changed one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "Engine/Compositor.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/PackBuffer.h"
#include "Platform/Gpu/RenderPass.h"
#include "Studio/Monitor/MonitorImage.h"
#include "Studio/Monitor/MonitorPace.h"
#include "Studio/Monitor/MonitorView.h"
#include "Studio/Monitor/Presents.h"

TEST(MonitorPace, PutsUpNewPicturesAtMostAtTheOutputRate) {
  MonitorPace pace;
  pace.fps = 30;
  struct Step {
    double at;
    uint64_t key;
    bool due;
    const char* why;
  } steps[] = {
      {10.000, 1, true, "the first picture"},
      {10.017, 1, false, "the same picture"},
      {10.017, 2, false, "new, but a frame of the output has not passed"},
      {10.030, 2, true, "a little early for the next output frame is on time"},
      {10.050, 3, false, "the rate holds on the output's frame grid"},
      {10.067, 3, true, ""},
      {10.083, 3, false, "nothing new"},
      {12.000, 3, false, "a long rest with nothing new"},
      {12.000, 4, true, "after a rest a new picture goes up at once"},
      {12.010, 5, false, ""},
      {12.033, 5, true, ""},
  };
  for (const auto& s : steps) {
    ASSERT_EQ(pace.due(s.key, s.at), s.due) << s.at << " " << s.why;
    if (s.due) pace.presented(s.key, s.at);
  }
}

TEST(MonitorPace, FreshRequestsNewSizesAndTheBenchmarkSwitchPutUpTheSamePicture) {
  MonitorPace pace, other;
  pace.presented(7, 1.0);
  other.presented(7, 1.0);
  EXPECT_FALSE(pace.due(7, 2.0));
  MonitorPace::askFresh();
  EXPECT_TRUE(pace.due(7, 2.0)) << "a snapshot asked for a fresh picture";
  EXPECT_TRUE(other.due(7, 2.0)) << "every monitor answers it";
  pace.presented(7, 2.0);
  EXPECT_FALSE(pace.due(7, 3.0)) << "answered once";
  pace.forget();
  EXPECT_TRUE(pace.due(7, 3.0)) << "a new size";
  pace.presented(7, 3.0);
  MonitorPace::always = true;
  EXPECT_TRUE(pace.due(7, 3.001));
  MonitorPace::always = false;
}

namespace {
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TexturePtr solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> px(size_t(w * h * 4));
  for (size_t i = 0; i < px.size(); i += 4) px[i] = b, px[i + 1] = g, px[i + 2] = r, px[i + 3] = 255;
  auto t = GpuTexture::make(w, h);
  if (t) t->upload(px.data());
  return t;
}
}  // namespace

TEST(MonitorPace, TheRasterMonitorReadsBackOnlyANewPicture) {
  ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure();
  auto comp = Compositor::make(64, 36);
  TexturePtr source = solid(64, 36, 0, 0, 255), program = GpuTexture::make(64, 36);
  ASSERT_TRUE(comp && source && program);
  // The engine's program: the source drawn into it, as a frame of the engine would.
  auto render = [&] {
    auto cb = comp->commandBuffer();
    comp->blit(*cb, *program, *source);
    cb->commit();
  };
  render();
  MonitorImage view([&] { return comp.get(); }, [&] { return program; });
  view.pace.fps = 0;  // no rate limit: this case is about change
  view.role = "test";
  view.resize(80, 45);
  view.show();
  ASSERT_TRUE(waitFor([&] { return view.isVisible(); }));
  auto settle = [&] { return waitFor([&] { return uint64_t(view.pictures) == Presents::all()["test"]; }); };
  view.present();
  ASSERT_TRUE(settle());
  ASSERT_EQ(view.pictures, 1);
  uint64_t passes = RenderPass::counts().passes, reads = PackBuffer::reads();
  int64_t kept = MonitorView::kept;
  render();  // drawn again, the same picture
  passes = RenderPass::counts().passes;
  for (int i = 0; i < 5; ++i) view.present();
  EXPECT_EQ(RenderPass::counts().passes, passes) << "no scale pass";
  EXPECT_EQ(PackBuffer::reads(), reads) << "no read-back";
  EXPECT_EQ(MonitorView::kept, kept + 5) << "the picture stays on screen";
  source = solid(64, 36, 255, 0, 0);
  render();
  view.present();
  ASSERT_TRUE(settle());
  EXPECT_EQ(view.pictures, 2) << "a new picture goes up";
  QImage shown = view.grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(0, 0, 255));
  view.resize(160, 90);
  view.present();
  ASSERT_TRUE(settle());
  EXPECT_EQ(view.pictures, 3) << "a new size reads the picture again";
}

TEST(MonitorPace, TheGLMonitorDrawsOnlyANewPicture) {
  ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure();
  TexturePtr texture = solid(64, 36, 0, 0, 255);
  ASSERT_TRUE(texture);
  MonitorView view([&] { return texture; });
  view.pace.fps = 0;
  view.resize(80, 45);
  view.show();
  ASSERT_TRUE(waitFor([&] { return view.isVisible(); }));
  int64_t shownBefore = MonitorView::shown;
  view.present();
  ASSERT_TRUE(waitFor([&] { return MonitorView::shown > shownBefore; }));
  int64_t shown = MonitorView::shown, kept = MonitorView::kept;
  for (int i = 0; i < 3; ++i) view.present();
  EXPECT_EQ(MonitorView::kept, kept + 3);
  EXPECT_EQ(view.flight().inFlight(), 0) << "nothing drawn";
  std::vector<uint8_t> px(64 * 36 * 4, 255);
  texture->upload(px.data());
  view.present();
  ASSERT_TRUE(waitFor([&] { return MonitorView::shown > shown; })) << "a new picture reaches the screen";
}
