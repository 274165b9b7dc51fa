// Where the studio window puts its areas: the layout rules on the design canvas, the zoom that
// fits that canvas to the window, and the side panel ids.
#include <gtest/gtest.h>

#include "Studio/Window/PageZoom.h"
#include "Studio/Window/PanelIds.h"
#include "Studio/Window/WindowLayout.h"

namespace {
void expectRect(const QRectF& got, QRectF want, const char* what) {
  EXPECT_NEAR(got.x(), want.x(), 1e-6) << what;
  EXPECT_NEAR(got.y(), want.y(), 1e-6) << what;
  EXPECT_NEAR(got.width(), want.width(), 1e-6) << what;
  EXPECT_NEAR(got.height(), want.height(), 1e-6) << what;
}
}  // namespace

TEST(WindowLayout, DesignCanvasWithThePanelOpen) {
  auto f = WindowLayout::frames({.width = 1440, .height = 900});
  expectRect(f.header, {0, 0, 1440, 46}, "header");
  expectRect(f.toolbar, {0, 46, 1440, 66}, "toolbar");
  expectRect(f.streamer, {0, 46, 1440, 854}, "streamer");
  expectRect(f.rail, {1356, 124, 72, 764}, "rail");
  expectRect(f.panel, {1016, 124, 328, 764}, "panel");
  // Centre 992 wide: the width limits the monitors (the height would allow 1452).
  expectRect(f.pvw, {12, 124, 442, 310.625}, "preview");
  expectRect(f.tcol, {466, 124, 84, 310.625}, "column");
  expectRect(f.pgm, {562, 124, 442, 310.625}, "program");
  EXPECT_NEAR(f.pictureHeight, 248.625, 1e-9);
  ASSERT_TRUE(f.scenes);
  expectRect(*f.scenes, {12, 454.625, 490, 433.375}, "scenes");
  expectRect(f.mixer, {514, 454.625, 490, 433.375}, "mixer");
  expectRect(f.viewSwitch, {466, 125, 84, 22}, "view switch");
  EXPECT_TRUE(f.mixerDocked);
}

TEST(WindowLayout, ArrangementsOfTheLowerRow) {
  struct Case {
    const char* name;
    WindowLayout::Input in;
    double monitorGroup;  // preview x to program right edge
    std::optional<double> scenesWidth;
    QRectF mixer;
    bool mixerDocked;
  };
  const Case cases[] = {
      // Tall window, panel closed: width-limited monitors, the mixer capped at 540 tall.
      {"tall", {.width = 1440, .height = 1400, .panelOpen = false}, 1332, 1332 - 12 - 490, QRectF(854, 0, 490, 540), true},
      // Mixer hidden: the scenes card takes the whole centre.
      {"no mixer", {.width = 1440, .height = 900, .mixerShown = false}, 992, 992, QRectF(514, 0, 490, 433.375), false},
      // Mixer in its own window: not docked, the scenes card widens.
      {"mixer away", {.width = 1440, .height = 900, .mixerDetached = true}, 992, 992, QRectF(514, 0, 490, 433.375), false},
      // Scenes card away, mixer docked: the mixer takes the row.
      {"scenes away", {.width = 1440, .height = 900, .scenesDetached = true}, 992, std::nullopt, QRectF(12, 0, 992, 433.375), true},
      // Streamer view: nothing of the studio row shows.
      {"streamer", {.width = 1440, .height = 900, .studioShown = false}, 992, 490, QRectF(514, 0, 490, 433.375), false},
  };
  for (const auto& c : cases) {
    auto f = WindowLayout::frames(c.in);
    EXPECT_NEAR(f.pgm.right() - f.pvw.left(), c.monitorGroup, 1e-6) << c.name;
    EXPECT_EQ(f.scenes.has_value(), c.scenesWidth.has_value()) << c.name;
    if (f.scenes && c.scenesWidth) EXPECT_NEAR(f.scenes->width(), *c.scenesWidth, 1e-6) << c.name;
    EXPECT_NEAR(f.mixer.x(), c.mixer.x(), 1e-6) << c.name;
    EXPECT_NEAR(f.mixer.width(), c.mixer.width(), 1e-6) << c.name;
    EXPECT_NEAR(f.mixer.height(), c.mixer.height(), 1e-6) << c.name;
    EXPECT_EQ(f.mixerDocked, c.mixerDocked) << c.name;
    EXPECT_EQ(f.monitorsShown, c.in.studioShown) << c.name;
  }
}

TEST(WindowLayout, BothAwayGrowsTheMonitorsAndKeepsTheRowAtLeast300) {
  auto f = WindowLayout::frames({.width = 1440, .height = 700, .panelOpen = false, .scenesDetached = true, .mixerShown = false});
  // R = 222: the pictures may be 478 tall, but the width (1332) limits them first.
  EXPECT_NEAR(f.pvw.width(), (1332 - 108) / 2.0, 1e-6);
  EXPECT_GE(f.mixer.height(), 300);
  auto narrow = WindowLayout::frames({.width = 460, .height = 900, .panelOpen = false});
  EXPECT_NEAR(narrow.pgm.right() - narrow.pvw.left(), 460 - 24 - 84, 1e-6) << "460 wide or less: the whole centre";
}

TEST(PageZoom, FitsTheCanvasToTheWindow) {
  struct Case {
    double w, h, zoom, cw, ch;
  };
  const Case cases[] = {
      {2880, 1800, 2.0, 1440, 900},  {1440, 1800, 1.0, 1440, 1800},     {4000, 2500, 2.5, 1600, 1000},
      {700, 400, 0.55, 1272.7, 727.3}, {1440, 900, 1.0, 1440, 900},
  };
  for (const auto& c : cases) {
    auto fit = PageZoom::fit(QSizeF(c.w, c.h));
    ASSERT_TRUE(fit) << c.w << "x" << c.h;
    EXPECT_NEAR(fit->zoom, c.zoom, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(fit->canvas.width(), c.cw, 0.05) << c.w << "x" << c.h;
    EXPECT_NEAR(fit->canvas.height(), c.ch, 0.05) << c.w << "x" << c.h;
  }
  for (QSizeF bad : {QSizeF(0, 900), QSizeF(1440, -1), QSizeF(qQNaN(), 900), QSizeF(1440, qInf())})
    EXPECT_FALSE(PageZoom::fit(bad)) << bad.width() << "x" << bad.height();
}

TEST(PanelIds, UnknownIdsOpenTheSourcesPanel) {
  struct Case {
    std::optional<std::string> in, out;
  };
  PanelIds::registered().push_back("music");
  const Case cases[] = {{std::nullopt, std::nullopt}, {"sources", "sources"}, {"graphics", "graphics"},
                        {"music", "music"},           {"nosuch", "sources"},  {"", "sources"}, {"Sources", "sources"}};
  for (const auto& c : cases) EXPECT_EQ(PanelIds::normalise(c.in), c.out) << c.in.value_or("(none)");
  PanelIds::registered().clear();
}
