#include "App/QuitSequence.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "App/RunLog.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
constexpr double kSlowStep = 0.5;

double now() { return Clock::shared().now(); }

void runAll(const std::vector<std::function<void()>>& list) {
  for (const auto& fn : list)
    if (fn) fn();
}

// Journals a step that took longer than half a second, in whole milliseconds.
void noteIfSlow(RunLog& journal, const char* what, double since) {
  double ms = (now() - since) * 1000.0;
  if (ms > kSlowStep * 1000.0) journal.note(std::string("quit step ") + what + " took " + std::to_string(static_cast<long long>(ms)) + " ms");
}
}  // namespace

QuitSequence& QuitSequence::shared() {
  static QuitSequence q;
  return q;
}

bool QuitSequence::mayQuit() {
  if (ended_) return true;
  // Without an engine start-up stopped early: there is nothing to ask about.
  if (!hasEngine || !hasEngine()) return true;
  if (asking_) return false;  // a question is already up; a second Quit waits for its answer
  asking_ = true;
  bool ok = !meetingConsent || meetingConsent();
  if (ok) {
    bool showOk = !showConsent || showConsent();
    runAll(afterConsent);
    ok = showOk;
  }
  asking_ = false;
  if (!ok && cancelled) Dispatch::main(cancelled);
  return ok;
}

bool QuitSequence::request() {
  if (!mayQuit()) return false;
  shutdown(RunLog::shared());
  return true;
}

void QuitSequence::shutdown(RunLog& journal) {
  if (ended_) return;
  ended_ = true;
  journal.step("quit: capture");
  double t = now();
  runAll(stopCapture);
  // The recordings' last writes land before anything else ends, then no thread is left
  // running inside a library or an object when the process goes.
  double until = now() + kCloseBound;
  for (const auto& close : closeRecordings)
    if (close)
      if (auto what = close(std::max(0.0, until - now()))) journal.note("quit: " + *what);
  if (endWorkers)
    for (const auto& name : endWorkers(kWorkerBound)) journal.note("quit: worker " + name + " left running; the exit ends it");
  noteIfSlow(journal, "capture", t);
  if (hasEngine && hasEngine()) {
    journal.step("quit: save show");
    t = now();
    runAll(saveShow);
    runAll(saveSettings);
    noteIfSlow(journal, "save show", t);
  }
  runAll(saveSettings);
  runAll(endActivities);
  // Backups and settings written on worker queues must be on disk before the process ends.
  journal.step("quit: writes");
  until = now() + kDrainBound;
  for (const auto& drain : drains)
    if (drain && !drain(std::max(0.0, until - now()))) journal.note("quit: queued writes still running after 2 s");
  journal.done("quit");
  runAll(afterClean);
  if (exit) {
    exit(0);
    return;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(0);
}
