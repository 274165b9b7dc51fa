#pragma once
// Menus as plain values: titles, key sequences and the named action each item runs. The program
// turns them into the window's menu bar and the status item's menu; tests read them without a
// display. Menus are built once and never change their items; an item is enabled while its
// action has a handler (App/Actions), so an item whose feature is not there says so.
#include <string>
#include <vector>

struct MenuItem {
  std::string title = {};
  std::string keys = {};     // key sequence in portable text ("Ctrl+Shift+O"); empty for none
  std::string command = {};  // the action id run when chosen; empty for none
  std::vector<MenuItem> items = {};  // a submenu when not empty
  bool separator = false;
  bool enabled = true;

  static MenuItem sep() { return MenuItem{.separator = true}; }
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

