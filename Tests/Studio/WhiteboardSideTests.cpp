// The whiteboard editor's side list: the kinds of row it is built from, a tile per background,
// a drawn row per board with its delete button at the right end, and picking a board by its row.
#include <gtest/gtest.h>

#include "Engine/Sources/Whiteboards.h"
#include "FreshSettings.h"
#include "Helpers/Dictionary.h"
#include "Kit/HoverRow.h"
#include "Kit/ModalHost.h"
#include "Model/AppSettings.h"
#include "Studio/Whiteboard/WBTiles.h"
#include "Studio/Whiteboard/WhiteboardSheet.h"
#include "Studio/Window/StudioView.h"

TEST(WhiteboardSide, TilesForBackgroundsAndARowPerBoard) {
  freshSettings();
  AppSettings::shared().remove({"ui", "boards"});
  StudioView view;
  view.resize(1440, 900);
  view.show();
  std::string first = Dictionary::str(Whiteboards::newBoard("grid"), "id");
  std::string second = Dictionary::str(Whiteboards::newBoard("white"), "id");
  WhiteboardSheet::show(first);
  QPointer<WhiteboardSheet> sheet = WhiteboardSheet::current();
  ASSERT_TRUE(sheet);
  sheet->layoutChildren();

  std::vector<double> heights;
  for (auto& [w, h] : sheet->sideItems) heights.push_back(h);
  // Pages, Background (a grid of tiles), Your boards (two rows and New whiteboard), Save.
  EXPECT_EQ(heights, (std::vector<double>{17, 32, 17, 62, 17, 48, 48, 32, 17, 32}));
  auto* grid = dynamic_cast<WBGridRow*>(sheet->sideItems[3].first);
  ASSERT_TRUE(grid);
  auto tiles = grid->findChildren<HoverRow*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(tiles.size(), 5u);
  double cell = (grid->width() - 32) / 5.0;
  EXPECT_NEAR(tiles[4]->x(), 4 * (cell + 8), 1) << "five cells 8 apart";
  EXPECT_NEAR(tiles[4]->width(), cell, 1);

  QWidget* row = sheet->sideItems[6].first;
  auto* del = row->findChild<QWidget*>("del");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->geometry(), QRect(row->width() - 38, 10, 30, 28)) << "8 from the row's right end";
  EXPECT_EQ(del->toolTip().toStdString(), "Delete " + Dictionary::str(*Whiteboards::board(second), "name"));

  static_cast<HoverRow*>(row)->click();
  EXPECT_EQ(sheet->boardId, second) << "a click on a board's row opens it";
  if (sheet->host) sheet->host->close();
  AppSettings::shared().remove({"ui", "boards"});
}
