#pragma once
// The one way the studio ends: the Quit action, closing the main window, SIGTERM or SIGINT and
// the session manager all come here. First the owners are asked for consent (the meeting
// client, then the show store with its save-changes question); then a fixed, journalled
// shutdown runs once: stop the capture and the outputs, close the recordings (at most 3 s), end
// every worker thread (at most 2 s; one that does not end is named in the journal and left to
// the exit), save the show and the settings, end the keep-awake activities, wait for queued
// file writes (at most 2 s in all), mark the journal clean, leave a meeting, and end the
// process with status 0 without static destruction.
//
// Owners fill the slots below when their subsystem starts; an empty slot is skipped.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class RunLog;

class QuitSequence {
 public:
  static QuitSequence& shared();

  // Consent: the meeting client first, then the show store (its save-changes question). Either
  // may ask the operator; false cancels the quit.
  std::function<bool()> meetingConsent;
  std::function<bool()> showConsent;
  // Once the meeting client agreed, whatever the show store says: save settings without waiting.
  std::vector<std::function<void()>> afterConsent;
  // Brings a hidden main window back after a cancelled quit.
  std::function<void()> cancelled;

  // Shutdown slots, run in this order.
  std::function<bool()> hasEngine;                  // the show is saved only with an engine
  std::vector<std::function<void()>> stopCapture;   // "quit: capture"
  // Recordings: each closes its files within the seconds it is given and returns what to
  // journal ("recording closed with 240 frames"), nothing when there was none. Together at
  // most 3 s.
  std::vector<std::function<std::optional<std::string>(double seconds)>> closeRecordings;
  // Ends the threads of the whole run within the seconds given; the names of those left running.
  std::function<std::vector<std::string>(double seconds)> endWorkers;
  std::vector<std::function<void()>> saveShow;      // "quit: save show": one autosave pass
  std::vector<std::function<void()>> saveSettings;  // saved and waited for
  std::vector<std::function<void()>> endActivities; // streaming and meeting keep-awake
  // Queued file writes (backups, settings): each waits at most the seconds it is given and says
  // whether its queue is empty. Together they never wait more than 2 s.
  std::vector<std::function<bool(double seconds)>> drains;
  std::vector<std::function<void()>> afterClean;    // leave a meeting quietly
  // Ends the process; the default flushes standard output and error and exits with `status`
  // at once, so no static destructor or exit handler can hang the end.
  std::function<void(int status)> exit;

  // The whole quit: consent, then shutdown and exit. False when cancelled.
  bool request();
  // Consent only.
  bool mayQuit();
  // The shutdown; runs once however often it is reached.
  void shutdown(RunLog& journal);
  bool ended() const { return ended_; }

  static constexpr double kDrainBound = 2.0;
  static constexpr double kCloseBound = 3.0;
  static constexpr double kWorkerBound = 2.0;

 private:
  bool ended_ = false;
  bool asking_ = false;
};
