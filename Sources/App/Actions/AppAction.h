#pragma once
// One entry of the action catalogue: what keys, hotkeys and buttons can be bound to.
#include <string>

struct AppAction {
  std::string id;     // unique within the catalogue; case-sensitive
  std::string group;  // the heading the shortcuts dialog lists it under
  std::string label;
};
