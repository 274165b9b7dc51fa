#pragma once
// The show menu that drops from the header's show pill: the show's name as a title, then new,
// open, save, save as, save as template and earlier versions. Built anew on every click, so the
// title is always the current name. Items whose window is not in the program yet are disabled.
#include <QString>
#include <functional>
#include <string>

class QMenu;
class QWidget;
class ShowPill;

namespace ShowPillMenu {
// The menu for a show name (empty: "Untitled show"), parented to `owner`.
QMenu* build(const std::string& showName, QWidget* owner);
// Pops the menu up just below the pill's left edge, nothing pre-selected.
void open(ShowPill& pill, const std::string& showName);
}  // namespace ShowPillMenu
