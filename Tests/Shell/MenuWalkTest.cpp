#include <gtest/gtest.h>

#include <QApplication>

#include "App/MainMenu.h"
#include "App/StatusMenu.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/MenuWidgets.h"
#include "Program/Shell/OutputActions.h"
#include "Program/Shell/StatusItem.h"
#include "Support/TestSupport.h"

namespace {
const MenuWidgets::ItemState* at(const std::vector<MenuWidgets::ItemState>& items, const std::string& path) {
  for (const auto& i : items)
    if (i.path == path) return &i;
  return nullptr;
}
}  // namespace

// The program's own menu bar and status menu, with the handlers the shell and the output register.
TEST(MenuWalk, EveryEnabledItemReachesAHandler) {
  // The shell adds the save items to File; other tests of this binary build the bare menus.
  struct KeepFileAdditions {
    std::remove_reference_t<decltype(MainMenu::fileAdditions())> saved = MainMenu::fileAdditions();
    ~KeepFileAdditions() { MainMenu::fileAdditions() = saved; }
  } keep;
  AppDelegate::shared().buildMenu();
  OutputActions::install();
  QMenuBar* bar = AppDelegate::shared().menuBar.data();
  ASSERT_TRUE(bar);
  TestSupport::waitUntil([] { return false; }, 0.2);  // the registrations' notification
  auto items = MenuWidgets::walk(bar);
  QMenu status;
  MenuWidgets::fill(&status, StatusMenu::items(StatusItem::state(), "Varnlight Native"));
  for (const auto& i : MenuWidgets::walk(&status, "Status")) items.push_back(i);
  ASSERT_GT(items.size(), 70u);
  for (const auto& i : items) EXPECT_FALSE(i.enabled && !i.handled) << MenuWidgets::verdict(i);

  const char* wired[] = {"Switch > Auto (Take)    ↩", "Switch > Cut    ⇧↩", "Output > Start / Stop Output", "Output > Go Live / End Stream",
                         "Output > Start / Stop Recording", "Output > Mute / Unmute", "File > Open Show…", "File > Save Show As…",
                         "Edit > Undo", "Window > Minimize", "Help > Privacy Policy", "Status > Go live", "Status > Start recording",
                         "Status > Mute"};
  for (const char* path : wired) {
    const auto* i = at(items, path);
    ASSERT_TRUE(i) << path;
    EXPECT_TRUE(i->enabled && i->handled) << MenuWidgets::verdict(*i);
  }
  // Features that are not in the program yet are greyed out, not silently dead.
  // No show runs here, so no grid scene exists for the scene items to reach.
  for (const char* path : {"Switch > Scene to Preview > Scene 1    1", "Switch > Scene to Preview > Scene 9    9",
                           "File > New Show…", "Output > Destinations…", "Output > Monitors…", "View > Chat", "Sources > Add Source…",
                           "Help > Keyboard Shortcuts and Stream Deck…"}) {
    const auto* i = at(items, path);
    ASSERT_TRUE(i) << path;
    EXPECT_FALSE(i->enabled) << MenuWidgets::verdict(*i);
  }
  EXPECT_FALSE(at(items, "Status > Off air · no signal")->enabled);

  // The walk reports an item left enabled without a handler.
  QAction* updates = nullptr;
  for (QAction* a : bar->actions().front()->menu()->actions())
    if (a->text() == "Check for Updates…") updates = a;
  ASSERT_TRUE(updates);
  updates->setEnabled(true);
  const auto* fault = at(MenuWidgets::walk(bar), bar->actions().front()->menu()->title().toStdString() + " > Check for Updates…");
  ASSERT_TRUE(fault);
  EXPECT_EQ(MenuWidgets::verdict(*fault), fault->path + " — enabled without a handler");
  MenuWidgets::update(bar);
  EXPECT_FALSE(updates->isEnabled());
}
