#include "Studio/Window/StudioKeys.h"

#include <QKeyEvent>
#include <QStringList>

namespace StudioKeys {
namespace {
// X key codes of the number row, 1 to 9.
constexpr unsigned numberRowFirst = 10, numberRowLast = 18;
constexpr unsigned xReturn = 36, xKeypadEnter = 104, xEsc = 9, xL = 46, xA = 38;
}  // namespace

Command decide(const Input& in, bool streamerShown) {
  if (streamerShown || in.ctrl || in.alt || in.meta) return {};
  if (in.enter) return in.shift ? Command(Cut{}) : Command(Take{});
  if (!in.shift && in.text.size() == 1 && in.text[0] >= '1' && in.text[0] <= '9') return Preview{in.text[0] - '0'};
  bool numberRow = !in.keypad && in.xKeyCode >= numberRowFirst && in.xKeyCode <= numberRowLast;
  if (numberRow && in.shift) return Run{"template:" + std::to_string(in.xKeyCode - numberRowFirst + 1)};
  if (in.shift) return {};
  if (in.xKeyCode == xL) return Run{"lower"};
  if (in.xKeyCode == xA) return Run{"mixer"};
  return {};
}

Input from(const QKeyEvent& event) {
  Input in;
  in.xKeyCode = event.nativeScanCode();
  Qt::KeyboardModifiers m = event.modifiers();
  in.shift = m & Qt::ShiftModifier;
  in.ctrl = m & Qt::ControlModifier;
  in.alt = m & Qt::AltModifier;
  in.meta = m & Qt::MetaModifier;
  in.keypad = m & Qt::KeypadModifier;
  in.enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  int key = event.key();
  // The digit the key stands for: the number row by its place, the keypad by what it types.
  if (!in.keypad && in.xKeyCode >= numberRowFirst && in.xKeyCode <= numberRowLast) in.text = std::to_string(in.xKeyCode - numberRowFirst + 1);
  else if (key >= Qt::Key_1 && key <= Qt::Key_9) in.text = std::to_string(key - Qt::Key_0);
  else if (key >= Qt::Key_A && key <= Qt::Key_Z) in.text = std::string(1, char('a' + (key - Qt::Key_A)));
  return in;
}

std::optional<Input> parse(const std::string& text) {
  Input in;
  QStringList parts = QString::fromStdString(text).toLower().split('+', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  QString key = parts.takeLast();
  for (const QString& m : parts) {
    if (m == "shift") in.shift = true;
    else if (m == "ctrl") in.ctrl = true;
    else if (m == "alt") in.alt = true;
    else if (m == "meta") in.meta = true;
    else return std::nullopt;
  }
  if (key == "return") in.enter = true, in.xKeyCode = xReturn;
  else if (key == "enter") in.enter = true, in.keypad = true, in.xKeyCode = xKeypadEnter;
  else if (key == "esc") in.xKeyCode = xEsc;
  else if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') in.xKeyCode = numberRowFirst + (key[0].unicode() - '1'), in.text = key.toStdString();
  else if (key == "l") in.xKeyCode = xL, in.text = "l";
  else if (key == "a") in.xKeyCode = xA, in.text = "a";
  else return std::nullopt;
  return in;
}
}  // namespace StudioKeys
