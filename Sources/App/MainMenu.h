#pragma once
// The program's menu bar: the standard menus (application, File, Edit, View, Window), then the
// studio menus added by `addStudioMenus` (Switch, Sources and Output before Window, panel and
// mixer items at the end of View, Help last). Studio-menu items carry no key sequences: a
// studio shortcut shows in the title after four spaces and is handled by the studio view.
#include <functional>
#include <string>
#include <vector>

#include "App/MenuModel.h"

namespace MainMenu {
// The product's web site, behind the Help items.
extern const char* const kSite;
extern const char* const kSupportMail;

// The Help menu's web and mail links: each item runs its id, which opens the address.
struct HelpLink {
  std::string title, id, address;
};
const std::vector<HelpLink>& helpLinks();

// Items other areas append to the File menu (the show store's save items), each call adding
// its own; read once when the menu is built.
std::vector<std::function<void(std::vector<MenuItem>&)>>& fileAdditions();

std::vector<Menu> standard(const std::string& appName);
// Inserts Switch, Sources and Output before the first menu titled "Window" (or at the end when
// there is none), extends the first menu titled "View" (nothing when none), appends Help.
void addStudioMenus(std::vector<Menu>& menus);
// standard + addStudioMenus.
std::vector<Menu> build(const std::string& appName);
}  // namespace MainMenu
