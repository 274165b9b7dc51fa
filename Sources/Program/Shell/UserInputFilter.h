#pragma once
// Sees every mouse-down, left mouse-up and key-down of the application once, as it reaches a
// window, and tells the show store: input ends the settling of a freshly opened show and
// brings the next autosave pass forward. Events pass on unchanged.
#include <QObject>
#include <functional>

class UserInputFilter : public QObject {
 public:
  // Called with true for a left mouse-up, false for any mouse-down or key-down.
  explicit UserInputFilter(std::function<void(bool leftMouseUp)> seen, QObject* parent = nullptr);

  // Installs one filter on the application that reports to `ShowStore::userEvent`; a second call does nothing.
  static void install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(bool)> seen_;
};
