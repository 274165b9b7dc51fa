#include "App/MainMenu.h"

#include <string>

namespace MainMenu {

const char* const kSite = "https://varnlight.app";
const char* const kSupportMail = "mailto:support@varnlight.app";

namespace {
MenuItem item(std::string title, std::string command, std::string keys = "") {
  return MenuItem{.title = std::move(title), .keys = std::move(keys), .command = std::move(command)};
}

size_t indexOf(const std::vector<Menu>& menus, const std::string& title) {
  for (size_t i = 0; i < menus.size(); ++i)
    if (menus[i].title == title) return i;
  return menus.size();
}

void insertBeforeWindow(std::vector<Menu>& menus, Menu menu) {
  menus.insert(menus.begin() + static_cast<long>(indexOf(menus, "Window")), std::move(menu));
}

Menu switchMenu() {
  MenuItem scenes{.title = "Scene to Preview"};
  for (int n = 1; n <= 9; ++n)
    scenes.items.push_back(item("Scene " + std::to_string(n) + "    " + std::to_string(n), "preview:" + std::to_string(n)));
  return {"Switch",
          {item("Auto (Take)    ↩", "take"), item("Cut    ⇧↩", "cut"), MenuItem::sep(), scenes, MenuItem::sep(),
           item("Playlist play / stop", "playlist"), item("Playlist next scene", "playlist:next"),
           item("Auto-director on / off", "director"), item("Replay last moment", "replay"), MenuItem::sep(),
           item("Unfreeze controls (stays live)", "ui:unstick")}};
}

Menu sourcesMenu() {
  std::vector<MenuItem> items{item("Add Source…", "addsource"), MenuItem::sep()};
  for (const char* tile : {"Music", "Slides", "Lyrics", "Scripture", "Captions", "Cards", "Prompter"})
    items.push_back(item(std::string(tile) + "…", std::string("tile:") + tile));
  items.insert(items.end(), {MenuItem::sep(), item("Lower third on / off", "lower"), item("Countdowns start / pause", "countdown"),
                             item("Clear all graphics", "gfx:clear"), MenuItem::sep(),
                             item("Microphone mute / unmute", "mic"), item("Camera off / on", "cam")});
  return {"Sources", items};
}

Menu outputMenu() {
  return {"Output",
          {item("Start / Stop Output", "output:toggle"), item("Go Live / End Stream", "golive"), item("Mute / Unmute", "mute:toggle"),
           MenuItem::sep(), item("Start / Stop Recording", "record"), item("ISO Record on / off", "iso:toggle"),
           item("Mark a highlight", "mark"), MenuItem::sep(), item("Destinations…", "sheet:destinations"),
           item("Monitors…", "sheet:monitors"), item("SDI / HDMI…", "sheet:sdi"), item("AirPlay…", "sheet:airplay"), item("Meetings…", "tile:Meetings")}};
}

Menu helpMenu() {
  std::vector<MenuItem> items;
  for (const auto& link : helpLinks()) {
    if (link.id == "help:notices") items.push_back(MenuItem::sep());
    items.push_back(item(link.title, link.id));
  }
  items.insert(items.end(), {MenuItem::sep(), item("Keyboard Shortcuts and Stream Deck…", "shortcuts")});
  return {"Help", items};
}

void extendView(Menu& view) {
  view.items.push_back(MenuItem::sep());
  const std::pair<const char*, const char*> panels[] = {
      {"Sources", "sources"}, {"People", "people"}, {"Chat", "chat"}, {"Graphics", "graphics"}, {"Stream", "stream"}};
  for (const auto& [title, id] : panels) view.items.push_back(item(title, std::string("panel:") + id));
  view.items.insert(view.items.end(), {item("Hide Side Panel", "panel:hide"), MenuItem::sep(), item("Show / Hide Mixer    A", "mixer"),
                                       item("Mixer in Its Own Window", "mixer:window")});
}
}  // namespace

const std::vector<HelpLink>& helpLinks() {
  static const std::vector<HelpLink> links = [] {
    std::string site = kSite;
    return std::vector<HelpLink>{{"Varnlight Help", "help:docs", site + "/docs/"},
                                 {"Encoder Setup Guide", "help:encoder", site + "/docs/encoder.html"},
                                 {"Contact Support", "help:support", kSupportMail},
                                 {"Third-Party Notices", "help:notices", site + "/legal/notices.html"},
                                 {"Privacy Policy", "help:privacy", site + "/legal/privacy.html"}};
  }();
  return links;
}

std::vector<std::function<void(std::vector<MenuItem>&)>>& fileAdditions() {
  static std::vector<std::function<void(std::vector<MenuItem>&)>> list;
  return list;
}

std::vector<Menu> standard(const std::string& appName) {
  // The application menu carries the program's name as its title: on this system an untitled
  // menu would show as an empty place in the menu bar. Services, Hide Others and Show All have
  // no meaning here and are left out.
  Menu app{appName,
           {item("About " + appName, "about"), item("Check for Updates…", "updates"), MenuItem::sep(),
            item("Settings…", "settings", "Ctrl+,"), MenuItem::sep(), item("Hide " + appName, "hide", "Ctrl+H"), MenuItem::sep(),
            item("Quit " + appName, "quit", "Ctrl+Q")}};
  Menu file{"File",
            {item("New Show…", "show:new", "Ctrl+N"), item("My Shows…", "show:mine", "Ctrl+Shift+O"), item("Welcome…", "welcome"),
             MenuItem::sep(), item("Open Show…", "show:open", "Ctrl+O"), item("Reload Current Show", "show:reload", "Ctrl+R")}};
  for (const auto& add : fileAdditions())
    if (add) add(file.items);
  Menu edit{"Edit",
            {item("Undo", "edit:undo", "Ctrl+Z"), item("Redo", "edit:redo", "Ctrl+Shift+Z"), MenuItem::sep(), item("Cut", "edit:cut", "Ctrl+X"),
             item("Copy", "edit:copy", "Ctrl+C"), item("Paste", "edit:paste", "Ctrl+V"), item("Select All", "edit:selectAll", "Ctrl+A")}};
  Menu view{"View", {item("Studio", "view:studio", "Ctrl+1"), item("Streamer", "view:streamer", "Ctrl+2")}};
  Menu window{"Window", {item("Minimize", "window:minimize", "Ctrl+M"), item("Enter Full Screen", "window:fullscreen", "Ctrl+F")}};
  return {app, file, edit, view, window};
}

void addStudioMenus(std::vector<Menu>& menus) {
  insertBeforeWindow(menus, switchMenu());
  insertBeforeWindow(menus, sourcesMenu());
  insertBeforeWindow(menus, outputMenu());
  size_t view = indexOf(menus, "View");
  if (view < menus.size()) extendView(menus[view]);
  menus.push_back(helpMenu());
}

std::vector<Menu> build(const std::string& appName) {
  auto menus = standard(appName);
  addStudioMenus(menus);
  return menus;
}

}  // namespace MainMenu
