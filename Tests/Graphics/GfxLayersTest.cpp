// The ticker, banner and logo on a 1920 x 1080 target on a fake clock: where they land, how they
// move, and a ticker split into chunks that join without a seam.
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include "Graphics/Canvas/GImages.h"
#include "Graphics/Canvas/GCanvas.h"
#include "LayerFixture.h"

using GpuFixture::Bgra;

TEST_F(LayerFixture, ValuesOutOfRangeReadAsTheirDefaults) {
  struct Case {
    json value;
    double speed, size;
  } cases[] = {{0, 1, 12}, {-3, 1, 12}, {NAN, 1, 12}, {INFINITY, 1, 12}, {2, 2, 2}, {50, 20, 50}, {500, 20, 100}, {"x", 1, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(Graphics::tickerSpeed({{"speed", c.value}}), c.speed);
    EXPECT_EQ(Graphics::logoSize({{"size", c.value}}), c.size);
  }
}

TEST_F(LayerFixture, TickerBandRisesAndTheBannerSitsAboveIt) {
  g.setGfx("ticker", {{"on", true}, {"text", "Hello   there\nfriends"}, {"bg", "#00ff00"}});
  g.setGfx("banner", {{"on", true}, {"text", "Banner"}});
  setMs(10200);  // half-way: the band is 58 x 0.875 = 50.75 high
  EXPECT_NEAR(g.gfxInset(g.ms(), 1), 58 * 0.875 + 74 * 0.875, 1e-9);
  setMs(10400);
  EXPECT_NEAR(g.gfxInset(g.ms(), 1), 58 + 74, 1e-9);
  auto px = frame();
  EXPECT_EQ(at(px, 5, 1021)[3], 0);
  EXPECT_TRUE(GpuFixture::near(at(px, 5, 1023), {0, 240, 0, 240}, 2)) << GpuFixture::text(at(px, 5, 1023));
  // Banner: box at (90, 1080 - 58 - 16 - 58) = (90, 948), its accent bar 8 wide.
  EXPECT_EQ(at(px, 95, 946)[3], 0);
  EXPECT_GT(at(px, 95, 975)[3], 250);
  EXPECT_EQ(at(px, 85, 975)[3], 0);
  EXPECT_EQ(at(px, 95, 1010)[3], 0);
  // At the top the band slides down out of the top edge and the banner keeps 16 from the bottom.
  g.setGfx("ticker", {{"pos", "top"}});
  px = frame();
  EXPECT_GT(at(px, 5, 30)[3], 200);
  EXPECT_GT(at(px, 95, 1040)[3], 250);
  EXPECT_EQ(at(px, 95, 1066)[3], 0);
}

TEST_F(LayerFixture, TickerCrawlsAtItsSpeedAndRepeatsSeamlessly) {
  g.setGfx("ticker", {{"on", true}, {"text", "Crawl"}, {"speed", 2}});
  setMs(11000);  // 2 x 140 px/s for 1 s: the text starts at 1920 - 280
  auto px = frame();
  int x = -1;  // the text's first white column
  for (int c = 1600; c < 1700 && x < 0; ++c)
    if (at(px, c, 1051)[1] > 200 && at(px, c, 1051)[2] > 200) x = c;
  EXPECT_NEAR(x, 1640, 4);
}

TEST_F(LayerFixture, ATickerOfTwoChunksDrawsLikeOne) {
  std::string words;
  for (int i = 0; i < 12; ++i) words += "Announcement " + std::to_string(i) + " ";
  g.setGfx("ticker", {{"on", true}, {"text", words}});
  setMs(30000);
  auto whole = frame();
  EXPECT_EQ(g.sprites.size(), 1u);
  GfxGPU* gpu = GfxGPU::shared();
  int saved = gpu->maxTextureSize;
  gpu->maxTextureSize = 602;  // 600-pixel chunks
  auto chunked = frame();
  gpu->maxTextureSize = saved;
  EXPECT_GE(g.sprites.size(), 3u);
  int worst = 0;
  for (int x = 0; x < 1920; ++x)
    for (int y = 1030; y < 1075; y += 3)
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(at(whole, x, y)[c]) - int(at(chunked, x, y)[c])));
  EXPECT_LE(worst, 2);
}

TEST_F(LayerFixture, LogoSitsInItsCornerAboveTheBands) {
  QTemporaryDir dir;
  std::string path = dir.filePath("logo.png").toStdString();
  QImage pic(200, 100, QImage::Format_ARGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(QString::fromStdString(path)));
  ASSERT_TRUE(GImages::load(path, 2048));
  g.setGfx("logo", {{"on", true}, {"path", path}, {"size", 12}, {"pos", "tr"}});
  setMs(10500);
  frame();
  GImages::drain(5);
  QCoreApplication::processEvents();
  // 12 % of 1920 = 230.4 wide, 115.2 high, 48 from the top and right edges.
  auto px = frame();
  EXPECT_EQ(edge(px, 1919, -1, 100, true), 1871);
  EXPECT_EQ(edge(px, 1500, 1, 100, true), 1642);  // 1641.6
  EXPECT_NEAR(at(px, 1700, 100)[3], 242, 2);  // never fully opaque
  EXPECT_EQ(at(px, 1700, 46)[3], 0);
  EXPECT_GT(at(px, 1700, 49)[3], 200);
  // Bottom left sits above the ticker band.
  g.setGfx("ticker", {{"on", true}, {"text", "T"}});
  g.setGfx("logo", {{"pos", "bl"}});
  setMs(11000);
  px = frame();
  EXPECT_GT(at(px, 100, 1080 - 58 - 48 - 2)[3], 200);
  EXPECT_EQ(at(px, 100, 1080 - 58 - 48 + 2)[3], 0);
  EXPECT_EQ(at(px, 46, 1000)[3], 0);
}
