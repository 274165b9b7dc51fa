// The side panel on a 1920 x 1080 target on a fake clock: the "side" style's panel, slant and
// words, the corner box and the band push of the program picture, and the layout's sizes.
#include "Graphics/Side/SidePanelLayouts.h"
#include "Graphics/Side/SideTiming.h"
#include <QTemporaryDir>
#include <cstdlib>

#include "Engine/PictureKinds.h"
#include "Engine/Sources/VideoSource.h"
#include "LayerFixture.h"
#include "Platform/Media/HostTime.h"
#include "Support/TestSupport.h"

using GpuFixture::Bgra;

namespace {
const Bgra kRed{0, 0, 255, 255}, kBlue{255, 0, 0, 255};
constexpr double kIn = 2050;  // lead + slide-in at normal speed

bool isPanel(Bgra c) { return c[3] == 255 && std::abs(c[2] - 0x3a) <= 12 && std::abs(c[1] - 0x3e) <= 12 && std::abs(c[0] - 0x41) <= 12; }
}  // namespace

TEST_F(LayerFixture, SidePanelTakesItsThirdAndRevealsItsWords) {
  g.setGfx("side", {{"text", "For God so loved the world"}, {"style", "side"}, {"size", "third"}, {"on", true}});
  setMs(10000 + kIn + 1000);
  auto px = frame();
  EXPECT_EQ(at(px, 1270, 300)[3], 0);
  EXPECT_TRUE(isPanel(at(px, 1290, 5))) << GpuFixture::text(at(px, 1290, 5));
  EXPECT_TRUE(isPanel(at(px, 1915, 1075)));
  // The words, white on the panel in the text column (64 in from the panel's left edge).
  int white = 0;
  for (int x = 1344; x < 1856; ++x)
    for (int y = 300; y < 780; y += 2) {
      Bgra c = at(px, x, y);
      white += c[0] > 200 && c[1] > 200 && c[2] > 200;
    }
  EXPECT_GT(white, 200);
  // Before the reveal starts only the panel shows.
  setMs(10000 + kIn - 10);
  px = frame();
  white = 0;
  for (int x = 1344; x < 1856; ++x)
    for (int y = 300; y < 780; y += 2) white += at(px, x, y)[2] > 200;
  EXPECT_EQ(white, 0);
}

TEST_F(LayerFixture, SlantLeansTheInnerEdgeIntoThePanel) {
  g.setGfx("side", {{"text", "Grace"}, {"shape", "slant"}, {"on", true}});
  setMs(10000 + kIn + 2000);
  auto px = frame();
  // Inner edge at x 1280 on the top row and 1280 + 0.055 x 1920 = 1385.6 on the bottom row.
  EXPECT_NEAR(edge(px, 1200, 1, 0, true), 1280, 1);
  EXPECT_NEAR(edge(px, 1200, 1, 1079, true), 1386, 1);
  EXPECT_NEAR(edge(px, 1200, 1, 540, true), 1333, 1);
}

TEST_F(LayerFixture, FloatCutsARoundedCardIntoThePanel) {
  g.setGfx("side", {{"text", "Grace"}, {"shape", "float"}, {"pos", "left"}, {"on", true}});
  setMs(10000 + kIn + 2000);
  auto px = frame();
  // The card spans x 569 to 1836 and y 162 to 950: of the left panel (0 to 640) its right end
  // from 569 is cut away between those rows, with rounded corners.
  EXPECT_NEAR(edge(px, 0, 1, 540, false), 569, 1);
  EXPECT_NEAR(edge(px, 0, 1, 100, false), 640, 1);
  EXPECT_NEAR(edge(px, 0, 1, 1000, false), 640, 1);
  EXPECT_GT(at(px, 575, 165)[3], 128);  // the rounded corner keeps the panel
}

TEST_F(LayerFixture, CornerShrinksTheProgramIntoAFramedBox) {
  program = {kRed, kRed};
  g.setGfx("side", {{"text", "Welcome home"}, {"style", "corner"}, {"on", true}});
  setMs(10000 + kIn + 1000);
  auto px = frame();
  // The box: 499.2 x 280.8 at (1364.8, 743.2), in a 4-pixel white frame at 90 %.
  EXPECT_TRUE(GpuFixture::near(at(px, 1367, 746), kRed, 2)) << GpuFixture::text(at(px, 1367, 746));
  EXPECT_TRUE(GpuFixture::near(at(px, 1862, 1022), kRed, 2));
  Bgra frameC = at(px, 1362, 900);
  EXPECT_GT(frameC[0], 220) << GpuFixture::text(frameC);
  EXPECT_GT(frameC[1], 220);
  EXPECT_FALSE(GpuFixture::near(at(px, 1359, 900), kRed, 40));
  EXPECT_TRUE(isPanel(at(px, 1000, 5))) << GpuFixture::text(at(px, 1000, 5));
  EXPECT_TRUE(isPanel(at(px, 1870, 700)));
  // On the left the same box stands 56 in from the left edge.
  g.setGfx("side", {{"pos", "left"}});
  px = frame();
  EXPECT_TRUE(GpuFixture::near(at(px, 59, 746), kRed, 2));
  EXPECT_TRUE(isPanel(at(px, 1870, 700)));
}

TEST_F(LayerFixture, BandPushesTheProgramUpByHalfItsHeight) {
  program = {kRed, kBlue};
  g.setGfx("side", {{"text", "Band text"}, {"style", "band"}, {"on", true}});
  setMs(10000 + kIn + 1000);
  auto px = frame();
  // The red/blue boundary at 540 moves up to 360; the band covers the lowest 360 rows.
  EXPECT_TRUE(GpuFixture::near(at(px, 5, 355), kRed, 2));
  EXPECT_TRUE(GpuFixture::near(at(px, 5, 365), kBlue, 2));
  EXPECT_TRUE(GpuFixture::near(at(px, 5, 715), kBlue, 2));
  EXPECT_TRUE(isPanel(at(px, 5, 725))) << GpuFixture::text(at(px, 5, 725));
  // Styles without a push leave the program picture where it was.
  g.setGfx("side", {{"style", "points"}});
  px = frame();
  EXPECT_TRUE(GpuFixture::near(at(px, 5, 535), kRed, 2));
  EXPECT_TRUE(GpuFixture::near(at(px, 5, 545), kBlue, 2));
}

TEST_F(LayerFixture, SideLayoutSizesFollowTheWidthShapeAndTemplate) {
  g.setGfx("side", {{"text", "one two three"}});
  auto L = g.sideLayout(1920, 1080, g.ms());
  EXPECT_DOUBLE_EQ(L.insetL, 64);
  EXPECT_DOUBLE_EQ(L.maxW, 512);
  EXPECT_EQ(L.tagFont.key.substr(0, 8), "700|184|");  // 23 px
  EXPECT_EQ(g.sideFit->font.key.substr(0, 8), "400|352|");  // 44 px
  g.setGfx("side", {{"shape", "slant"}, {"pos", "left"}});
  L = g.sideLayout(1920, 1080, g.ms());
  EXPECT_NEAR(L.insetR, 125.6, 1e-9);
  EXPECT_NEAR(L.maxW, 450.4, 1e-9);
  std::string twelve = "a b c d e f g h i j k l";
  g.setGfx("side", {{"shape", "plain"}, {"template", "highlight"}, {"text", twelve}});
  g.sideLayout(1920, 1080, g.ms());
  EXPECT_EQ(g.sideFit->font.key.substr(0, 8), "600|528|");  // 66 px
  g.setGfx("side", {{"text", twelve + " m"}});
  g.sideLayout(1920, 1080, g.ms());
  EXPECT_EQ(g.sideFit->font.key.substr(0, 8), "600|352|");
}

TEST_F(LayerFixture, AWidthChangeOnAirCrossFadesButATextChangeDoesNot) {
  g.setGfx("side", {{"text", "In the beginning was the Word"}, {"on", true}});
  setMs(10000 + kIn + 1000);
  frame();
  ASSERT_TRUE(g.sideFit);
  g.setSideSize("half");
  setMs(10000 + kIn + 1100);
  frame();
  EXPECT_TRUE(g.sideFitPrev);
  EXPECT_NEAR(g.sideTextT0, g.ms() + 0.3 * 1100, 1e-6);
  setMs(10000 + kIn + 3000);
  frame();
  EXPECT_FALSE(g.sideFitPrev);
  g.setSideText("And the Word was with God");
  frame();
  EXPECT_FALSE(g.sideFitPrev);
}

TEST_F(LayerFixture, LongTextsSplitIntoPagesAndAPageBeyondTheLastResets) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "word" + std::to_string(i) + (i % 9 == 8 ? ". " : " ");
  g.setGfx("side", {{"text", text}, {"page", 7}, {"on", true}});
  g.sideLayout(1920, 1080, g.ms());
  ASSERT_GT(g.sideFit->pages.size(), 1u);
  EXPECT_LT(g.sideFit->pages.size(), 7u);
  EXPECT_EQ(g.sidePage(), 0);
  g.setGfx("side", {{"page", 1}});
  g.sideLayout(1920, 1080, g.ms());
  EXPECT_EQ(g.sideFit->pageStart(), g.sideFit->pages[1].front().front());
  EXPECT_EQ(g.sideWords().size(), size_t(g.sideFit->lines.back().back() - g.sideFit->pageStart() + 1));
  g.setGfx("side", {{"long", "shrink"}, {"minSize", 10}});
  g.sideLayout(1920, 1080, g.ms());
  EXPECT_EQ(g.sideFit->pages.size(), 1u);
  EXPECT_EQ(g.sideFit->font.key.substr(0, 8), "400|192|");  // stopped at 24, overflowing
}

TEST_F(LayerFixture, WordTexturesShareAKeyByTenthsOfSpacing) {
  GFont font = GFonts::css(400, 44, "serif");
  auto a = g.wordTex("Grace", font, "#ffffff", 0.35), b = g.wordTex("Grace", font, "#ffffff", 0.39);
  EXPECT_FALSE(a);  // not painted yet: the painter leaves the word out this frame
  EXPECT_TRUE(g.sprites.waitForPaints(5));
  a = g.wordTex("Grace", font, "#ffffff", 0.35);
  ASSERT_TRUE(a);
  EXPECT_NE(a->name.find("|3|Grace"), std::string::npos);
  b = g.wordTex("Grace", font, "#ffffff", 0.30);
  ASSERT_TRUE(b);
  EXPECT_EQ(a->name, b->name);
  EXPECT_FALSE(g.wordTex("", font, "#ffffff", 0));
}

TEST(SidePanelLayouts, OnlyTheSlideSidePanelPrefixCounts) {
  std::vector<StudioLayout> list(3);
  list[0].key = "slide_sp_band";
  list[1].key = "slide_two";
  list[2].key = "sp_slide_";
  auto kept = SidePanelLayouts::of(list);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].key, "slide_sp_band");
}

TEST_F(LayerFixture, BackgroundVideoPlaysPrivatelyAndSwapsWithItsPath) {
  QTemporaryDir dir;
  auto clip = [&](const char* name, const char* colour) {
    std::string path = dir.filePath(name).toStdString();
    std::string cmd = std::string("ffmpeg -loglevel error -y -f lavfi -i color=c=") + colour +
                      ":size=160x90:rate=30:duration=2 -c:v libx264 -pix_fmt yuv420p '" + path + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return path;
  };
  std::string red = clip("red.mp4", "0xff0000"), blue = clip("blue.mp4", "0x0000ff");
  PictureKinds::add("video", [](const Source& s) -> PicturePtr { return std::make_shared<VideoSource>(s); });
  struct Unregister {
    ~Unregister() { PictureKinds::remove("video"); }
  } unregister;
  auto tickUntilFrame = [&] {
    return TestSupport::waitUntil([&] {
      g.sideBgTick(HostTime::now());
      return g.sideVideo && g.sideVideo->src && g.sideVideo->src->texture();
    }, 10);
  };
  g.setGfx("side", {{"text", "Peace"}, {"bg", {{"type", "video"}, {"path", ""}}}, {"on", true}});
  setMs(10000 + kIn + 1000);
  g.sideBgTick(HostTime::now());
  EXPECT_FALSE(g.sideVideo);  // an empty path plays nothing
  g.setGfx("side", {{"bg", {{"type", "video"}, {"path", red}, {"dim", 0}}}});
  ASSERT_TRUE(tickUntilFrame());
  EXPECT_EQ(g.sideVideo->path, red);
  EXPECT_FALSE(engine->picture("__sidebg"));  // not a source of the show
  auto px = frame();
  Bgra c = at(px, 1600, 100);
  EXPECT_GT(c[2], 200) << GpuFixture::text(c);
  EXPECT_LT(c[0], 40);
  g.setGfx("side", {{"bg", {{"type", "video"}, {"path", blue}, {"dim", 0}}}});
  ASSERT_TRUE(tickUntilFrame());
  EXPECT_EQ(g.sideVideo->path, blue);
  g.setGfx("side", {{"bg", json::object()}});
  g.sideBgTick(HostTime::now());
  EXPECT_FALSE(g.sideVideo);
}

TEST_F(LayerFixture, TheNewestPointSlidesInFromTheRight) {
  g.setGfx("side", {{"text", "Love; Serve; Pray"}, {"style", "points"}, {"template", "plain"}, {"point", 3}, {"on", true}});
  setMs(10000 + kIn + 2000);
  g.sidePointT0 = g.ms();
  // The newest badge: the third run of accent ("#5b9bff" for the plain template) down column 1360.
  auto badgeRow = [&](const std::vector<uint8_t>& px) {
    int runs = 0, start = -1;
    for (int y = 0; y < 1080; ++y) {
      Bgra c = at(px, 1360, y);
      bool accent = c[0] > 200 && c[2] < 150;
      if (accent && start < 0) start = y, ++runs;
      if (!accent && start >= 0) {
        if (runs == 3) return (start + y) / 2;
        start = -1;
      }
    }
    return -1;
  };
  auto leftEdge = [&](const std::vector<uint8_t>& px, int y) {
    for (int x = 1290; x < 1400; ++x)
      if (at(px, x, y)[0] > 150 && at(px, x, y)[2] < 150) return x;
    return -1;
  };
  setMs(10000 + kIn + 2000 + 700);
  auto settled = frame();
  int row = badgeRow(settled);
  ASSERT_GT(row, 0);
  setMs(10000 + kIn + 2000 + 325);  // half-way: entry 1 - 0.5^3, 40 x 0.125 = 5 to the right
  auto moving = frame();
  EXPECT_NEAR(leftEdge(moving, row) - leftEdge(settled, row), 5, 1);
}
