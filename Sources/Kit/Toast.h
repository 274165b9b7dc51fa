#pragma once
// A short message that needs no answer: a small card with a coloured dot and plain text over a
// window, gone after 3 s (6 s for an error). A pointer resting on the card holds it; a click
// removes it at once; a new toast in the same window replaces the shown one.
#include <QFrame>
#include <string>

#include "Platform/Dispatch/Dispatch.h"

class Toast : public QFrame {
 public:
  // `guess` takes its tone from the wording (a failure reads as a warning).
  enum class Kind { guess, info, ok, warn, error };

  // Shows the text over `host`, else over the main window (the widest visible window); nothing
  // when there is no window. Any thread: off the main thread the call hops there and returns
  // nothing. Returns the card, which deletes itself when it goes.
  static Toast* show(const std::string& text, Kind kind = Kind::guess, QWidget* host = nullptr);
  // The kind a stored or passed name stands for; unknown names are `guess`.
  static Kind kindNamed(const std::string& name);
  // The kind `guess` resolves to for a text; other kinds stay.
  static Kind resolve(Kind kind, const std::string& text);
  static double stayFor(Kind kind) { return kind == Kind::error ? 6.0 : 3.0; }
  // The window a toast without a host goes to, or none.
  static QWidget* defaultHost();

  Kind kind() const { return kind_; }
  QString text() const;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Toast(const QString& text, Kind kind, QWidget* host);
  void place();
  void schedule(double seconds);

  Kind kind_;
  double stay_;
  Timer timer_;
};
