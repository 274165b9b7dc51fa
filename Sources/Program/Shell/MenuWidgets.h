#pragma once
// Turns menu values (App/MenuModel) into Qt menus. Every item runs its named action (App/Actions)
// when chosen, and is enabled only while that action has a handler: the state is brought up to
// date when handlers are registered and whenever a menu is about to show.
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "App/MenuModel.h"

namespace MenuWidgets {
void fill(QMenu* menu, const std::vector<MenuItem>& items);
void install(QMenuBar* bar, const std::vector<Menu>& menus);
// Enables each item of the menu (and its submenus) whose action has a handler, disables the rest.
void update(QMenu* menu);
void update(QMenuBar* bar);

// One line per top-level menu of the bar: "menu: <title> — <item> | <item> …" (separators and
// nested submenus left out), as read back from the widgets themselves.
std::vector<std::string> describe(const QMenuBar* bar);

// Every item of a menu tree as the widgets hold it, submenus descended into.
struct ItemState {
  std::string path;     // menu titles and the item's title joined by " > "
  std::string command;  // the action id; empty for none
  bool enabled = false;
  bool handled = false;  // the action has a handler now
};
std::vector<ItemState> walk(const QMenuBar* bar);
std::vector<ItemState> walk(const QMenu* menu, const std::string& path);
// "<path> — handler", "<path> — disabled", or "<path> — enabled without a handler" (a fault).
std::string verdict(const ItemState& item);

// Text as Qt shows it: a lone "&" would become a keyboard mnemonic.
QString label(const std::string& title);
std::string plain(const QString& label);
// The item with this action id (the first enabled one), or none.
QAction* find(const QMenuBar* bar, const std::string& command);
}  // namespace MenuWidgets
