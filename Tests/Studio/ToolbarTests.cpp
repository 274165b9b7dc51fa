// The studio toolbar: what the output controls say in each output state, which tiles show and
// where separators go, the strip's arrows and wheel, and the tile's press and menu rules.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "FreshSettings.h"
#include "Studio/Toolbar/BarActionButton.h"
#include "Studio/Toolbar/OutputLook.h"
#include "Studio/Toolbar/StudioToolbar.h"
#include "Studio/Toolbar/ToolArrow.h"
#include "Studio/Toolbar/ToolCatalog.h"
#include "Studio/Toolbar/ToolFade.h"
#include "Studio/Toolbar/ToolScroller.h"
#include "Studio/Toolbar/ToolTile.h"

TEST(OutputLook, ControlsFollowTheOutputState) {
  struct Case {
    const char* name;
    OutputLook::State state;
    OutputLook::Pill pill;
    QString status, start, live, liveTip;
    std::optional<int> count;
  };
  const Case cases[] = {
      {"off, nothing ready", {}, OutputLook::Pill::off, "Output off", "Start output", "Go live", "Add a destination first", std::nullopt},
      {"off, one ready", {.ready = 1}, OutputLook::Pill::off, "Output off", "Start output", "Go live", "Go live to 1 destination", 1},
      {"running, two ready", {.running = true, .ready = 2}, OutputLook::Pill::running, "Output running", "Stop output", "Go live",
       "Go live to 2 destinations", 2},
      {"on air", {.running = true, .relays = 2, .ready = 2}, OutputLook::Pill::live, "On air", "Stop output", "End stream",
       "End the stream", std::nullopt},
  };
  for (const auto& c : cases) {
    auto l = OutputLook::of(c.state);
    EXPECT_EQ(l.pill, c.pill) << c.name;
    EXPECT_EQ(l.status, c.status) << c.name;
    EXPECT_EQ(l.startTitle, c.start) << c.name;
    EXPECT_EQ(l.liveTitle, c.live) << c.name;
    EXPECT_EQ(l.liveTip, c.liveTip) << c.name;
    EXPECT_EQ(l.count, c.count) << c.name;
  }
  auto rec = OutputLook::of({.recording = true, .recSeconds = 3725.9});
  EXPECT_TRUE(rec.recShown);
  EXPECT_EQ(rec.recText, "REC 01:02:05");
  EXPECT_EQ(OutputLook::of({.recording = true, .recSeconds = qQNaN()}).recText, "REC 00:00:00");
  EXPECT_EQ(OutputLook::of({.statusTip = "1080p30 · 6.0 Mbps"}).startTip, "Start encoding the program (1080p30 · 6.0 Mbps)");
}

TEST(ToolCatalog, ShortcutsInTooltips) {
  EXPECT_EQ(ToolCatalog::withCombo("Show or hide the audio mixer", "", QString("A")), "Show or hide the audio mixer · A");
  EXPECT_EQ(ToolCatalog::withCombo("Replay", "", std::nullopt), "Replay");
  EXPECT_EQ(ToolCatalog::withCombo("Mixer", "Shift+M", QString("A")), "Mixer · Shift+M");
  EXPECT_EQ(ToolCatalog::withCombo("Mixer", "Command+M", std::nullopt), "Mixer · Ctrl+M");
}

TEST(StudioToolbar, TilesShowOnlyWithSomethingToRunAndSeparatorsOnlyBetweenThem) {
  freshSettings();
  StudioToolbar bar;
  bar.resize(1440, 66);
  bar.show();
  auto shown = [&] {
    QStringList names;
    for (const auto& tool : ToolCatalog::tools())
      if (!bar.tile(tool.name)->isHidden()) names << tool.name;
    return names;
  };
  auto separators = [&] {
    int n = 0;
    for (QWidget* w : bar.tools) n += w->objectName() == "sep" && !w->isHidden();
    return n;
  };
  EXPECT_EQ(shown(), QStringList({"Record", "Mixer"}));
  EXPECT_EQ(separators(), 1) << "one separator between Record and Mixer";
  EXPECT_TRUE(bar.tile("Mixer")->on);
  bool captionsOn = true;
  int runs = 0;
  StudioToolbar::registerTile("Captions", [&] { ++runs; }, [&] { return captionsOn; });
  EXPECT_EQ(shown(), QStringList({"Record", "Mixer", "Captions"}));
  EXPECT_TRUE(bar.tile("Captions")->on);
  EXPECT_GT(bar.tile("Captions")->x(), bar.tile("Mixer")->x());
  bar.tile("Captions")->onClick();
  EXPECT_EQ(runs, 1);
  StudioToolbar::registerTile("Cards", [] {});
  EXPECT_EQ(separators(), 2);
  EXPECT_TRUE(bar.tile("Prompter")->onMenu) << "its secondary click opens the scripts sheet even while hidden";
  EXPECT_FALSE(bar.tile("Highlights")->onMenu);
  ToolCatalog::handlers().clear();
  bar.syncTiles();
  EXPECT_EQ(shown(), QStringList({"Record", "Mixer"}));
}

TEST(StudioToolbar, ButtonWidthsFollowTitleAndCount) {
  BarActionButton live("Go live", BarActionButton::Kind::live);
  double plain = live.fitWidth();
  live.count = 3;
  double three = std::ceil(QFontMetricsF(BarActionButton::countFont()).horizontalAdvance("3")) + 8;
  EXPECT_DOUBLE_EQ(live.fitWidth(), plain + std::max(16.0, three) + 8);
  BarActionButton start("Start output", BarActionButton::Kind::primary, "play");
  EXPECT_DOUBLE_EQ(start.fitWidth(), std::ceil(QFontMetricsF(BarActionButton::font()).horizontalAdvance("Start output")) + 33 + 14);
}

TEST(ToolScroller, ArrowsAppearOnlyWhereToolsLieBeyond) {
  struct Case {
    double width, content, offset;
    bool left, right;
    double contentX;
  };
  const Case cases[] = {
      {400, 300, 0, false, false, 50},     // fits: centred, no arrows
      {400, 1000, 0, false, true, 0},      // at the start
      {400, 1000, 300, true, true, -300},  // in the middle
      {400, 1000, 900, true, false, -600}, // past the end: clamped
      {400, 1000, 599, true, false, -599}, // within 2 of the end
  };
  for (const auto& c : cases) {
    ToolScroller s;
    s.resize(int(c.width), 66);
    s.show();
    s.contentWidth = c.content;
    s.offset = c.offset;
    s.place();
    EXPECT_EQ(s.left->isVisible(), c.left) << c.width << "/" << c.content << "@" << c.offset;
    EXPECT_EQ(s.right->isVisible(), c.right) << c.width << "/" << c.content << "@" << c.offset;
    EXPECT_EQ(s.fade->left(), c.left) << "the tiles fade under a shown arrow only";
    EXPECT_EQ(s.fade->right(), c.right);
    EXPECT_EQ(s.content->x(), c.contentX) << c.width << "/" << c.content << "@" << c.offset;
  }
}

TEST(ToolScroller, AWheelNotchMovesTenPoints) {
  ToolScroller s;
  s.resize(400, 66);
  s.show();
  s.contentWidth = 1000;
  s.place();
  QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&s, &down);
  EXPECT_DOUBLE_EQ(s.offset, 10);
  s.contentWidth = 300;
  s.place();
  QWheelEvent more(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&s, &more);
  EXPECT_FALSE(more.isAccepted()) << "a strip whose tiles fit passes the wheel on";
  s.contentWidth = 1000;
  s.go(1);
  EXPECT_DOUBLE_EQ(*s.target, 400 * 0.7) << "the narrow strip had clamped the offset to 0";
  s.go(1);
  EXPECT_DOUBLE_EQ(*s.target, 560) << "presses during the glide add up";
  s.go(1);
  EXPECT_DOUBLE_EQ(*s.target, 600) << "to the end at most";
}

TEST(ToolTile, PressAndMenuRules) {
  ToolTile tile("Prompter", "Prompter", "type", false, false);
  tile.resize(60, 60);
  tile.show();
  int clicks = 0, menus = 0;
  tile.onClick = [&] { ++clicks; };
  QRectF rest = tile.square();
  QTest::mousePress(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
  EXPECT_EQ(tile.square(), rest.adjusted(0.76, 0.76, -0.76, -0.76));
  QTest::mouseRelease(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  EXPECT_EQ(clicks, 0) << "released outside";
  EXPECT_EQ(tile.square(), rest);
  QTest::mouseClick(&tile, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 20));
  EXPECT_EQ(clicks, 1) << "Ctrl-click without a menu clicks";
  tile.onMenu = [&](ToolTile&, QMouseEvent*) { ++menus; };
  QTest::mouseClick(&tile, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 20));
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(clicks, 1) << "the press that opened the menu never clicks";
  QTest::mouseClick(&tile, Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
  EXPECT_EQ(menus, 2);
  tile.badge = 7;
  EXPECT_EQ(tile.badgeRect().size(), QSizeF(17, 17));
  tile.badge = 1234;
  EXPECT_GT(tile.badgeRect().width(), 17);
}
