// The header's words and figures: status chips from the live state, the time on air, the show
// pill's room for its dot, and the header icons.
#include <gtest/gtest.h>

#include "Kit/Theme.h"
#include "Studio/Header/ChipState.h"
#include "Studio/Header/HdrIcon.h"
#include "Studio/Header/HeaderBar.h"
#include "Studio/Header/HeaderChips.h"
#include "Studio/Header/ShowPill.h"
#include "Studio/Header/Spinner.h"
#include "Studio/Header/ShowPillMenu.h"

#include <QMenu>

namespace {
QStringList texts(const ChipState& s) {
  QStringList out;
  for (const auto& c : Chips::make(s)) out << c.text;
  return out;
}
}  // namespace

TEST(HeaderChips, TextsFollowTheLiveState) {
  auto at = [](auto edit) {
    ChipState s;
    s.sinceBoot = 20;
    edit(s);
    return s;
  };
  struct Case {
    const char* name;
    ChipState state;
    QStringList want;
  };
  const Case cases[] = {
      {"starting", at([](ChipState& s) { s.sinceBoot = 2; }), {"Starting…", "Offline"}},
      {"no signal", at([](ChipState&) {}), {"No signal", "Offline"}},
      {"connecting", at([](ChipState& s) { s.captureMode = "rtmp", s.captureStatus = "connecting"; }), {"Starting…", "Offline"}},
      {"studio feed", at([](ChipState& s) { s.running = true, s.captureStatus = "idle"; }), {"Studio", "Offline"}},
      {"rtmp live", at([](ChipState& s) { s.running = true, s.captureMode = "rtmp", s.captureStatus = "live"; }), {"RTMP source", "Offline"}},
      {"two of three",
       at([](ChipState& s) { s.running = true, s.destinations = 3, s.liveCount = 2, s.orderCount = 3, s.bitrate = 1000; }),
       {"Studio", "Live · 2/3", "1.0 Mbps"}},
      {"muted", at([](ChipState& s) { s.streamMuted = true; }), {"No signal", "Offline", "MUTED"}},
      {"recording", at([](ChipState& s) { s.recArmed = true, s.recSeconds = 3 * 3600 + 125, s.recBytes = 2.0 * 1073741824; }),
       {"No signal", "Offline", "REC 03:02:05 · 2.00 GB"}},
      {"not saving", at([](ChipState& s) { s.recArmed = true, s.recError = "disk full"; }), {"No signal", "Offline", "REC · Not saving"}},
      {"broken figures", at([](ChipState& s) { s.recArmed = true, s.recSeconds = qQNaN(), s.recBytes = -5; }),
       {"No signal", "Offline", "REC 00:00:00 · 0 KB"}},
  };
  for (const auto& c : cases) EXPECT_EQ(texts(c.state), c.want) << c.name;
  EXPECT_TRUE(Chips::make(at([](ChipState& s) { s.sinceBoot = 2; })).front().boot);
}

TEST(HeaderChips, FiguresAndTheirEdges) {
  struct Case {
    QString got, want;
  };
  const Case cases[] = {
      {Chips::sizeText(1048575), "1023 KB"},     {Chips::sizeText(1048576), "1 MB"},
      {Chips::sizeText(1073741824), "1.00 GB"},  {Chips::sizeText(qInf()), "0 KB"},
      {Chips::bitrateText(1000), "1.0 Mbps"},    {Chips::bitrateText(999.9), "999 kbps"},
      {Chips::bitrateText(qQNaN()), "0 kbps"},   {Chips::bitrateText(-20), "0 kbps"},
      {Chips::clockText(360000), "100:00:00"},   {Chips::clockText(-4), "00:00:00"},
      {Chips::clockText(1e300), "277777777777:46:40"},
      {HeaderBar::airTime({}, 100), "00:00:00"}, {HeaderBar::airTime({50, 40}, 100), "00:01:00"},
      {HeaderBar::airTime({50}, 100), "00:00:50"}, {HeaderBar::airTime({130}, 100), "00:00:00"},
      {HeaderBar::airTime({0}, 360000), "100:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(HeaderChips, TicksWhileSomethingRunsOrStarting) {
  ChipState idle;
  idle.sinceBoot = 20;
  EXPECT_FALSE(Chips::ticks(idle));
  ChipState boot;
  boot.sinceBoot = 8.5;
  EXPECT_TRUE(Chips::ticks(boot));
  ChipState running = idle;
  running.running = true;
  EXPECT_FALSE(Chips::ticks(running));
  running.recArmed = true;
  EXPECT_TRUE(Chips::ticks(running));
}

TEST(HeaderChips, FitWidthIsWhereTheNextChipWouldStart) {
  HeaderChips row;
  row.state = [](double) {
    ChipState s;
    s.sinceBoot = 20;
    s.running = true;
    s.destinations = 1, s.liveCount = 1, s.orderCount = 1, s.bitrate = 4500;
    s.streamMuted = true;
    return s;
  };
  auto chips = row.chips();
  ASSERT_EQ(chips.size(), 4u);
  double sum = 0;
  for (const auto& c : chips) sum += QFontMetricsF(HeaderChips::font(c)).horizontalAdvance(c.text) + HeaderChips::leadWidth(c) + 24;
  EXPECT_DOUBLE_EQ(row.fitWidth(), sum);
  EXPECT_EQ(HeaderChips::leadWidth(chips[3]), 20) << "the bitrate chip's header icon";
  EXPECT_EQ(HeaderChips::leadWidth(chips[2]), 18) << "the muted speaker";
}

TEST(ShowPill, RoomForTheDotAndTheTrimmedTitle) {
  struct Case {
    QString title, trimmed;
    double extra;
  };
  const Case cases[] = {
      {"Sunday", "Sunday", 39},
      {QString("Sunday") + QChar(0x2009) + QChar(0x2007) + QChar(0x2007), "Sunday", 54},
      {" \tSunday ", "Sunday", 54},
      {"Sunday\n", "Sunday\n", 39},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowPill::trimmed(c.title), c.trimmed) << c.title.toStdString();
    EXPECT_EQ(ShowPill::extra(c.title), c.extra) << c.title.toStdString();
  }
  ShowPill pill;
  pill.title = QString(300, 'W');
  EXPECT_EQ(pill.titleWidth(), 220 - 39) << "a long title is cut";
}

TEST(HdrIcon, EveryNameDrawsAndUnknownNamesDoNot) {
  EXPECT_EQ(HdrIcon::paths().size(), 31u);
  for (const auto& [name, fragment] : HdrIcon::paths()) {
    auto image = HdrIcon::image(name, 18, 2);
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->width(), 36) << name;
    bool inked = false;
    for (int y = 0; y < image->height() && !inked; ++y)
      for (int x = 0; x < image->width() && !inked; ++x) inked = qAlpha(image->pixel(x, y)) > 0;
    EXPECT_TRUE(inked) << name << " draws nothing";
  }
  EXPECT_FALSE(HdrIcon::image("nosuch", 18));
  EXPECT_FALSE(HdrIcon::image("radio", 0));
  EXPECT_FALSE(HdrIcon::image("radio", qQNaN()));
  std::string doc = HdrIcon::document("<path/>", 18);
  EXPECT_NE(doc.find(R"(width="18.0")"), std::string::npos) << doc;
  EXPECT_NE(doc.find(R"(viewBox="0 0 24 24")"), std::string::npos) << doc;
  auto red = HdrIcon::tinted("stop", 13, Qt::red);
  ASSERT_TRUE(red);
  QColor mid = red->pixelColor(red->width() / 2, red->height() / 2);
  EXPECT_EQ(mid.red(), 255);
  EXPECT_EQ(mid.green(), 0);
}

TEST(Spinner, LineByWidth) {
  EXPECT_EQ(Spinner::lineWidth(9), 2);
  EXPECT_FALSE(Spinner::roundCaps(9));
  EXPECT_EQ(Spinner::lineWidth(40), 3);
  EXPECT_TRUE(Spinner::roundCaps(40));
}

TEST(ShowPillMenu, TitleThenTheShowItemsWithThoseNotBuiltDisabled) {
  QWidget owner;
  QMenu* menu = ShowPillMenu::build("", &owner);
  QStringList titles, enabled;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    titles << a->text();
    if (a->isEnabled()) enabled << a->text();
  }
  EXPECT_EQ(titles, QStringList({"UNTITLED SHOW", "New show…", "Open show…", "Save", "Save as…", "Save as template…", "Earlier versions…"}));
  EXPECT_EQ(enabled, QStringList({"Save", "Save as…", "Save as template…"}));
  EXPECT_EQ(menu->actions()[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(ShowPillMenu::build("Sunday", &owner)->actions()[0]->text(), "SUNDAY");
}
