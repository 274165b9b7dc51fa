#pragma once
// The screen picker: the operator chooses a display, a window or an application for a screen
// source. On X11 it is a small dialog over the screen capture layer's lists, leaving out this
// program's own windows; the answer is a short name for the source and the memo ("screen")
// that finds the same content again after a restart. In a Wayland session it offers only a
// screen or a window: the desktop's own chooser picks which when the source starts.
//
// Threads: main thread only. Each pick answers once: with the choice, or with nothing when
// the operator cancels; a second pick before an answer replaces the first caller.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ScreenCapture/ScreenCapture.h"

class QListWidget;

class ScreenPicker {
 public:
  struct Choice {
    enum class Kind { display, window, app } kind = Kind::display;
    ScreenCapture::Display display;
    ScreenCapture::Window window;  // for an app: its first window
  };
  struct Picked {
    std::string name;
    nlohmann::json memo;
  };
  using Done = std::function<void(std::optional<Picked>)>;

  static ScreenPicker& shared();
  void pick(Done done);

  // The name and memo of a choice. Names are at most 40 characters.
  static Picked describe(const Choice& choice, const std::vector<ScreenCapture::Display>& displays);
  // A display's name among `displays`, "Screen" when it is not there.
  static std::string displayName(uint32_t id, const std::vector<ScreenCapture::Display>& displays);
  // What can be chosen now: every display, the windows of other programs, one entry an app.
  static std::vector<Choice> choices(const std::vector<ScreenCapture::Display>& displays,
                                     const std::vector<ScreenCapture::Window>& windows, uint32_t ownPid);
  // The open dialog, for tests and snapshots; none while closed.
  QDialog* dialog() const { return dialog_; }
  // Answers the open dialog as the operator would: the row's choice, or a cancel with -1.
  void answer(int row);

 private:
  void finish(std::optional<Picked> picked);
  Done done_ = [](std::optional<Picked>) {};
  QPointer<QDialog> dialog_;
  QListWidget* list_ = nullptr;
  std::vector<Choice> shown_;
  std::vector<ScreenCapture::Display> displays_;
};
