#pragma once
// The keys the studio view answers itself: Return takes (Shift+Return cuts), 1–9 put a scene on
// preview, Shift with a number-row digit shows a lower-third template, L the lower third, A the
// mixer. Number-row keys are known by their X key codes (10–18), so Shift+3 is still "3" on
// layouts where it types "#". Anything else, and everything in the Streamer view or with Ctrl or
// Alt held, goes on to the rest of the window.
#include <optional>
#include <string>
#include <variant>

class QKeyEvent;

namespace StudioKeys {
struct Input {
  unsigned xKeyCode = 0;  // the X key code (the event's native scan code)
  std::string text;       // what the key types without modifiers
  bool shift = false, ctrl = false, alt = false, meta = false;
  bool keypad = false;
  bool enter = false;     // Return or keypad Enter
};
struct Take {};
struct Cut {};
struct Preview {
  int number;  // from 1
};
struct Run {
  std::string actionId;
};
using Command = std::variant<std::monostate, Take, Cut, Preview, Run>;

Command decide(const Input& in, bool streamerShown);
Input from(const QKeyEvent& event);
// A key as a script writes it: "shift+return", "3", "a", "esc"; nothing for an unknown key.
std::optional<Input> parse(const std::string& text);
}  // namespace StudioKeys
