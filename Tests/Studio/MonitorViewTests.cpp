// The monitor view: how many frames it lets into flight on a fake clock, and that the picture it
// shows is the engine's texture the right way up (row 0 of a texture is its top); the same for
// the raster monitor of software renderers, which keeps one read in flight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "Engine/Compositor.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Studio/Monitor/MonitorFlight.h"
#include "Studio/Monitor/MonitorImage.h"
#include "Studio/Monitor/MonitorView.h"

TEST(MonitorFlight, RefusesAtTwoInFlightForHalfASecondThenRecovers) {
  MonitorFlight f;
  ASSERT_TRUE(f.ask(10.0));
  f.painted();
  ASSERT_TRUE(f.ask(10.1));
  f.painted();
  EXPECT_EQ(f.inFlight(), 2);
  EXPECT_FALSE(f.ask(10.4)) << "0.3 s after the last accepted draw";
  EXPECT_EQ(f.skipped(), 1);
  EXPECT_FALSE(f.ask(10.6)) << "refusals do not move the last accepted time";
  EXPECT_TRUE(f.ask(10.7)) << "0.6 s after it: the shown notices were lost";
  EXPECT_EQ(f.recovered(), 1);
  EXPECT_EQ(f.inFlight(), 0);
  f.painted();
  EXPECT_EQ(f.inFlight(), 1);
  f.shown();
  f.shown();
  EXPECT_EQ(f.inFlight(), 0) << "a late notice after the reset never goes below zero";
  EXPECT_EQ(f.skipped(), 2);
}

namespace {
// A texture whose top half is red and bottom half blue.
TexturePtr redOverBlue(int w, int h) {
  std::vector<uint8_t> px(size_t(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[size_t((y * w + x) * 4)];
      bool top = y < h / 2;
      p[0] = top ? 0 : 255, p[1] = 0, p[2] = top ? 255 : 0, p[3] = 255;  // BGRA
    }
  auto t = GpuTexture::make(w, h);
  if (t) t->upload(px.data());
  return t;
}

// Whether the pixel at (x, y) is near a colour.
bool near(const QImage& image, int x, int y, QColor want) {
  QColor c = image.pixelColor(x, y);
  return std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8 && std::abs(c.blue() - want.blue()) < 8;
}

bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}
}  // namespace

TEST(MonitorView, ShowsTheTextureUprightStretchedAndCountsWhatReachesTheScreen) {
  ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure();
  TexturePtr texture = redOverBlue(64, 36);
  ASSERT_TRUE(texture);
  bool give = false;
  MonitorView view([&] { return give ? texture : nullptr; });
  view.resize(80, 60);  // 4:3: the 16:9 picture is stretched, never letterboxed
  view.show();
  ASSERT_TRUE(waitFor([&] { return view.isVisible(); }));
  view.present();
  EXPECT_EQ(view.flight().inFlight(), 0) << "no texture: nothing reserved";
  give = true;
  int64_t shownBefore = MonitorView::shown;
  view.present();
  ASSERT_TRUE(waitFor([&] { return MonitorView::shown > shownBefore; })) << "the painted frame reached the screen";
  EXPECT_EQ(view.flight().inFlight(), 0);
  QImage image = view.grabFramebuffer();
  ASSERT_EQ(image.size(), QSize(80, 60) * view.devicePixelRatio());
  auto is = [&](int x, int y, QColor want) { return near(image, x, y, want); };
  EXPECT_TRUE(is(40, 5, Qt::red)) << "top is red";
  EXPECT_TRUE(is(40, 54, Qt::blue)) << "bottom is blue";
  EXPECT_TRUE(is(1, 1, Qt::red) && is(78, 58, Qt::blue)) << "the picture fills the whole view";
}

TEST(MonitorImage, ShowsTheTextureUprightAndSkipsFramesWhileItsReadIsInFlight) {
  ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure();
  auto comp = Compositor::make(64, 36);
  TexturePtr texture = redOverBlue(64, 36);
  ASSERT_TRUE(comp && texture);
  MonitorImage view([&] { return comp.get(); }, [&] { return texture; });
  view.resize(80, 60);
  view.show();
  ASSERT_TRUE(waitFor([&] { return view.isVisible(); }));
  int64_t shownBefore = MonitorView::shown, skippedBefore = MonitorView::skipped;
  view.present();
  view.present();
  EXPECT_EQ(MonitorView::skipped, skippedBefore + 1) << "the first read is still on the GPU: the second frame is skipped";
  ASSERT_TRUE(waitFor([&] { return MonitorView::shown > shownBefore; })) << "the picture was read back and painted";
  EXPECT_EQ(view.pictures, 1);
  QImage image = view.grab().toImage();
  double s = image.devicePixelRatio();
  EXPECT_TRUE(near(image, int(40 * s), int(5 * s), Qt::red)) << "top is red";
  EXPECT_TRUE(near(image, int(40 * s), int(54 * s), Qt::blue)) << "bottom is blue";
  EXPECT_TRUE(near(image, 1, 1, Qt::red) && near(image, int(78 * s), int(58 * s), Qt::blue)) << "the picture fills the whole view";
  EXPECT_EQ(MonitorImage::drawableSize({1920, 1080}), QSize(960, 540)) << "reads are capped";
}
