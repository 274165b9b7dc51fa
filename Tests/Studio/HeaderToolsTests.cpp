// The header tools: which registered tools show and in what order, the strip's width, and a
// tile following its tool's state.
#include <gtest/gtest.h>

#include <QApplication>

#include "Studio/Header/HeaderTools.h"

namespace {
QStringList ids(const HeaderTools& strip) {
  QStringList out;
  for (auto* b : strip.buttons()) out << QString::fromStdString(b->tool.id);
  return out;
}
}  // namespace

TEST(HeaderTools, OnlyToolsOfTheDisplayOrderShowInThatOrder) {
  auto saved = HeaderTools::registered();
  HeaderTools strip;
  EXPECT_EQ(ids(strip), QStringList({"dests", "chatb"})) << "the built-in tools";
  HeaderTools::registered().clear();
  strip.refresh();
  EXPECT_TRUE(strip.buttons().empty()) << "nothing of the order: no buttons";
  int sized = 0;
  strip.onSize = [&] { ++sized; };
  HeaderTools::registered()["zzz"] = {.id = "zzz", .name = "Not in the order"};
  HeaderTools::registered()["capb"] = {.id = "capb", .name = "Captions"};
  HeaderTools::registered()["hstats"] = {.id = "hstats", .name = "Stats"};
  strip.refresh();
  EXPECT_EQ(ids(strip), QStringList({"hstats", "capb"}));
  EXPECT_EQ(sized, 1);
  auto* first = strip.buttons().front();
  strip.refresh();
  EXPECT_EQ(strip.buttons().front(), first) << "the same set keeps its buttons";
  EXPECT_EQ(sized, 1);
  HeaderTools::registered() = saved;
}

TEST(HeaderTools, WidthAndTileState) {
  EXPECT_EQ(HeaderTools::widthFor(0), 0);
  EXPECT_EQ(HeaderTools::widthFor(1), 39);
  EXPECT_EQ(HeaderTools::widthFor(3), 30 * 3 + 6 * 2 + 9);
  bool on = false;
  std::optional<int> badge;
  int runs = 0;
  HeaderToolTile tile({.id = "dests", .name = "Destinations", .hint = [] { return QString("Add where you stream to"); },
                       .isOn = [&] { return on; }, .badge = [&] { return badge; }, .run = [&] { ++runs; }});
  EXPECT_FALSE(tile.sync()) << "nothing changed";
  badge = 2;
  EXPECT_TRUE(tile.sync());
  EXPECT_EQ(tile.badge, 2);
  on = true;
  EXPECT_TRUE(tile.sync());
  EXPECT_TRUE(tile.on);
  tile.click();
  EXPECT_EQ(runs, 1);
}
