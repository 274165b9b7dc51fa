#pragma once
// The studio toolbar's fixed tools, the handlers other tools register for their tiles, the
// named actions some tiles fall back on, and the tile menus.
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ToolCatalog {
struct Tool {
  QString name;
  std::string icon;
  bool divider;  // the first tool of every family but the first
};
const std::vector<Tool>& tools();

struct Handler {
  std::function<void()> run;
  std::function<bool()> isOn;  // may be empty
};
// Tile name → the handler its owner registered (then every toolbar re-syncs its tiles).
std::map<QString, Handler>& handlers();
// Tile name → the named action it runs when nobody registered a handler.
const std::map<QString, std::string>& actionIds();

struct MenuItem {
  QString title;
  std::function<void()> action;  // empty for a heading
};
struct Menu {
  std::vector<MenuItem> items;
  // A tile without a menu whose secondary click runs at once: what it does, and the action.
  std::optional<std::pair<QString, std::function<void()>>> run;
};
// The tile's menu, or none.
std::optional<Menu> menu(const QString& name);
// Opens the teleprompter's scripts sheet (filled by the teleprompter when it lands).
std::function<void()>& openScripts();

// The tooltips of the tiles but Record (which follows the recorder), with their shortcuts now.
std::vector<std::pair<QString, QString>> tips();

// The text with the action's key shortcut: "Show or hide the audio mixer · A".
QString withKey(const QString& text, const std::string& actionId, const std::optional<QString>& fallback = std::nullopt);
// The same with the binding given (a combo text, empty when unbound).
QString withCombo(const QString& text, QString combo, const std::optional<QString>& fallback);
}  // namespace ToolCatalog
