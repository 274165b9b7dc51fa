#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "App/Actions/Actions.h"
#include "App/MainMenu.h"

namespace {
std::vector<std::string> titles(const std::vector<Menu>& menus) {
  std::vector<std::string> out;
  for (const auto& m : menus) out.push_back(m.title);
  return out;
}
std::string line(const Menu& m) {
  std::string out;
  for (const auto& i : m.items)
    if (!i.separator) out += (out.empty() ? "" : " | ") + i.title;
  return out;
}
const Menu& menu(const std::vector<Menu>& menus, const std::string& title) {
  for (const auto& m : menus)
    if (m.title == title) return m;
  throw std::runtime_error("no menu " + title);
}
}  // namespace

TEST(MainMenu, TopLevelOrderAndStudioMenus) {
  auto menus = MainMenu::build("Varnlight Native");
  EXPECT_EQ(titles(menus), (std::vector<std::string>{"Varnlight Native", "File", "Edit", "View", "Switch", "Sources", "Output", "Window", "Help"}));
  EXPECT_EQ(line(menu(menus, "Switch")),
            "Auto (Take)    ↩ | Cut    ⇧↩ | Scene to Preview | Playlist play / stop | Playlist next scene | Auto-director on / off | "
            "Replay last moment | Unfreeze controls (stays live)");
  EXPECT_EQ(line(menu(menus, "Varnlight Native")),
            "About Varnlight Native | Check for Updates… | Settings… | Hide Varnlight Native | Quit Varnlight Native");
  EXPECT_EQ(line(menu(menus, "View")),
            "Studio | Streamer | Sources | People | Chat | Graphics | Stream | Hide Side Panel | Show / Hide Mixer    A | Mixer in Its Own Window");
  EXPECT_EQ(line(menu(menus, "Output")),
            "Start / Stop Output | Go Live / End Stream | Mute / Unmute | Start / Stop Recording | ISO Record on / off | Mark a highlight | "
            "Destinations… | Monitors… | SDI / HDMI… | AirPlay… | Meetings…");

  const auto& scenes = menu(menus, "Switch").items[3];
  ASSERT_EQ(scenes.items.size(), 9u);
  EXPECT_EQ(scenes.items[3].title, "Scene 4    4");
  EXPECT_EQ(scenes.items[3].command, "preview:4");
}

TEST(MainMenu, KeysOnlyOnStandardItems) {
  auto menus = MainMenu::build("Varnlight Native");
  for (const char* studio : {"Switch", "Sources", "Output", "Help"})
    for (const auto& i : menu(menus, studio).items) EXPECT_EQ(i.keys, "") << studio << " " << i.title;
  const auto& view = menu(menus, "View").items;
  for (size_t i = 2; i < view.size(); ++i) EXPECT_EQ(view[i].keys, "") << view[i].title;
  const std::pair<const char*, const char*> keys[] = {{"Settings…", "Ctrl+,"}, {"Quit Varnlight Native", "Ctrl+Q"},
                                                      {"My Shows…", "Ctrl+Shift+O"}, {"Redo", "Ctrl+Shift+Z"},
                                                      {"Studio", "Ctrl+1"}, {"Minimize", "Ctrl+M"}};
  for (const auto& [title, key] : keys) {
    bool found = false;
    for (const auto& m : menus)
      for (const auto& i : m.items)
        if (i.title == title) {
          EXPECT_EQ(i.keys, key) << title;
          found = true;
        }
    EXPECT_TRUE(found) << title;
  }
}

TEST(MainMenu, StudioMenusGoBeforeWindowOrAtTheEnd) {
  struct Case {
    std::vector<std::string> before, after;
  };
  const Case cases[] = {
      {{"App", "View", "Window"}, {"App", "View", "Switch", "Sources", "Output", "Window", "Help"}},
      {{"App", "View"}, {"App", "View", "Switch", "Sources", "Output", "Help"}},
      {{"Window", "Window"}, {"Switch", "Sources", "Output", "Window", "Window", "Help"}},
      {{"window"}, {"window", "Switch", "Sources", "Output", "Help"}},  // the title must match exactly
  };
  for (const auto& c : cases) {
    std::vector<Menu> menus;
    for (const auto& t : c.before) menus.push_back(Menu{t, {}});
    MainMenu::addStudioMenus(menus);
    EXPECT_EQ(titles(menus), c.after);
  }
  std::vector<Menu> noView{{"App", {}}};
  MainMenu::addStudioMenus(noView);
  EXPECT_TRUE(noView[0].items.empty());
}

TEST(MainMenu, StudioItemsNameCatalogueActions) {
  // The items that do what a key or a deck button bound to the same action does carry its id.
  std::set<std::string> catalogue;
  for (const auto& a : Actions::list()) catalogue.insert(a.id);
  auto menus = MainMenu::build("Varnlight Native");
  std::set<std::string> named;
  std::function<void(const std::vector<MenuItem>&)> visit = [&](const std::vector<MenuItem>& items) {
    for (const auto& i : items) {
      visit(i.items);
      if (catalogue.count(i.command)) named.insert(i.command);
    }
  };
  for (const auto& m : menus) visit(m.items);
  for (const char* id : {"take", "cut", "preview:1", "preview:9", "playlist", "playlist:next", "director", "replay", "ui:unstick", "lower",
                         "countdown", "gfx:clear", "mic", "cam", "golive", "record", "mark", "mixer"})
    EXPECT_TRUE(named.count(id)) << id;
  // "Monitors…" opens a sheet: it must not run the catalogue's "monitors" (all displays on / off).
  EXPECT_FALSE(named.count("monitors"));
}
