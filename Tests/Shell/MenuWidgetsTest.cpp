#include <gtest/gtest.h>

#include <QMenuBar>

#include "App/Actions/Actions.h"
#include "App/MainMenu.h"
#include "Program/Shell/MenuWidgets.h"
#include "Support/TestSupport.h"

TEST(MenuWidgets, TheBarReadsBackAsTheModelWithKeysOnlyWhereGiven) {
  QMenuBar bar;
  std::vector<Menu> menus = MainMenu::build("Varnlight Native");
  menus[1].items.push_back(MenuItem{.title = "Save & Close", .command = "test:save"});
  MenuWidgets::install(&bar, menus);
  auto lines = MenuWidgets::describe(&bar);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], "menu: File — New Show… | My Shows… | Welcome… | Open Show… | Reload Current Show | Save & Close");
  EXPECT_EQ(lines[7], "menu: Window — Minimize | Enter Full Screen");

  // "&" is shown as itself, never as a keyboard mnemonic; shortcuts are only on standard items.
  QMenu* file = bar.actions()[1]->menu();
  EXPECT_EQ(file->actions().back()->text(), "Save && Close");
  EXPECT_EQ(file->actions()[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  for (QAction* top : bar.actions()) {
    if (top->menu()->title() != "Switch") continue;
    for (QAction* a : top->menu()->actions()) EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
  }

  // An item is enabled only while its action has a handler; a registration enables it.
  QAction* save = file->actions().back();
  EXPECT_FALSE(save->isEnabled());
  std::string ran;
  Actions::registerHandler("test:save", [&] { ran = "save"; });
  EXPECT_TRUE(TestSupport::waitUntil([&] { return save->isEnabled(); }));
  save->trigger();
  EXPECT_EQ(ran, "save");
}
