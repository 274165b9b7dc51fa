#pragma once
// Menus as plain values: titles, key sequences and the command each item runs. The program turns
// them into the window's menu bar and the status item's menu; tests read them without a
// display. Menus are built once and never change their items.
#include <functional>
#include <string>
#include <vector>

struct MenuItem {
  std::string title = {};
  std::string keys = {};     // key sequence in portable text ("Ctrl+Shift+O"); empty for none
  std::string command = {};  // run through MenuCommands when chosen; empty for none
  std::vector<MenuItem> items = {};  // a submenu when not empty
  bool separator = false;
  bool enabled = true;

  static MenuItem sep() { return MenuItem{.separator = true}; }
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

// The handlers behind menu commands, keyed by the command's word: "preview:3" runs the handler
// of "preview" with "3". The owners register theirs when their subsystem starts; a command
// without a handler does nothing, like an item chosen before its target exists.
namespace MenuCommands {
void on(const std::string& word, std::function<void(const std::string& arg)> handler);
bool has(const std::string& word);
// Runs the command; false when no handler is registered for its word.
bool run(const std::string& command);
}  // namespace MenuCommands
