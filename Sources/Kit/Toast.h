#pragma once
// A short notice that needs no answer: a small card with a coloured dot and the text, over the
// current modal card, the current sheet, or the main window's top right corner. It stays 3 s
// (6 s for an error); a pointer resting on the card holds it; a click removes it at once; a new
// toast in the same host replaces the shown one.
#include <string>

class QWidget;
class ToastCard;
struct Token;

class Toast {
 public:
  // `guess` takes its tone from the wording; `live` marks something on air.
  enum class Kind { guess, info, ok, warn, error, live };

  // Shows the text in `view`, else in the host chosen below; nothing when there is none. Any
  // thread: off the main thread the call hops there and returns nothing. Returns the card, which
  // deletes itself when it goes.
  static ToastCard* show(const std::string& text, Kind kind = Kind::guess, QWidget* view = nullptr);
  // The kind a stored or passed name stands for; unknown names are `guess`.
  static Kind kindNamed(const std::string& name);
  // The kind `guess` resolves to for a text (warn, live, ok or info); other kinds stay.
  static Kind resolve(Kind kind, const std::string& text);
  // The dot's colour token of a resolved kind.
  static const Token& dot(Kind kind);
  static double stayFor(Kind kind) { return kind == Kind::error ? 6.0 : 3.0; }
  // The main window's content a toast without a host goes to, or none.
  static QWidget* defaultHost();

  struct Host {
    QWidget* view = nullptr;
    bool inCard = false;
  };
  // The caller's view wins; else the card of the current modal host or sheet overlay on screen;
  // else the main window's content.
  static Host host(QWidget* view);
  // Positions a sized card in its host: under a tool sheet's head, at the bottom of a modal
  // card, or at the top right of a window, `below` lower (under a knock card).
  static void place(ToastCard* card, QWidget* host, bool inCard, double below);
};
