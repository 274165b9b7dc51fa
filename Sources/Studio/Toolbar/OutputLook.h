#pragma once
// What the toolbar's output controls say for a state of the output: the status pill, the Start
// output and Go live buttons, and the recording time.
#include <QString>
#include <optional>

struct OutputLook {
  struct State {
    bool running = false;
    int relays = 0;  // destinations being streamed to
    int ready = 0;   // destinations ready to go live to
    bool recording = false;
    double recSeconds = 0;
    QString statusTip;  // the output's status line
  };
  enum class Pill { off, running, live };

  Pill pill;
  QString status;
  QString startTitle, startIcon, startTip;
  bool startPlain;
  QString liveTitle, liveTip;
  std::optional<int> count;
  bool recShown;
  QString recText;

  static OutputLook of(const State& s);
};
