#pragma once
// Turns menu values (App/MenuModel) into Qt menus. Every item runs its command through
// MenuCommands when chosen; no item is ever changed after it is built.
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "App/MenuModel.h"

namespace MenuWidgets {
void fill(QMenu* menu, const std::vector<MenuItem>& items);
void install(QMenuBar* bar, const std::vector<Menu>& menus);
// One line per top-level menu of the bar: "menu: <title> — <item> | <item> …" (separators and
// nested submenus left out), as read back from the widgets themselves.
std::vector<std::string> describe(const QMenuBar* bar);
// Text as Qt shows it: a lone "&" would become a keyboard mnemonic.
QString label(const std::string& title);
std::string plain(const QString& label);
}  // namespace MenuWidgets
