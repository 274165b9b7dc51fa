#pragma once
// The automation runtime: scheduled streams go live at their time with their timed cue
// programme and end after their length; the stream goes live when the source starts and ends
// after the source has been gone a set time; the go-live, mute and record hotkeys; and the
// "ui:unstick" recovery. Main thread. Durations run on the monotonic clock, calendar times on
// the wall clock. In a test run the 1 s timer does nothing: schedules fire only when a
// self-test calls `checkSchedule`.
#include <QDateTime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace SettingsRuntime {
struct Program {
  std::string id;
  double startedAt = 0;  // monotonic seconds of the programme's time zero
  std::vector<json> cues;  // with an action, sorted by "at"
  std::set<std::string> fired;  // cue keys: the id when unique, else "#" and the position
};

struct State {
  bool installed = false;
  long tick = 0;
  long firedCount = 0;
  bool wasRunning = false;
  std::optional<double> lostAt;       // monotonic
  double endArmedUntil = -1e300;      // monotonic
  std::optional<Program> program;
  std::map<std::string, uint64_t> endItems;
};
State& state();
std::vector<std::function<void()>>& onProgramChange();
extern const std::vector<std::string> hotkeyNames;

// What the runtime needs of the program around it; filled by `install`, replaced in tests.
struct Links {
  std::function<bool()> outputRunning;
  std::function<bool()> recordingOnly;  // the output runs for a recording alone
  std::function<bool()> live;
  std::function<int()> readyCount;
  std::function<void()> goLive;
  std::function<void()> endStream;
  // Marks the stream on air now, so a scheduled end knows it is still the stream it started.
  std::function<std::string()> streamMark;
  std::function<void(const std::string&)> toast;
  std::function<bool()> appActive;
  std::function<void(const std::string&)> notify;
};
Links& links();

void install();
void automationTick();
void checkSchedule(const QDateTime& now, bool goLive);
void startProgram(const json& entry, const QDateTime& start);
void tickProgram();
void stopProgram(const std::optional<std::string>& id = std::nullopt);
void runCue(const json& cue);
void toggleLive(bool confirmEnd);
void runHotkey(const std::string& name);
void unstick();
// A number from outside: not finite or negative is not given.
std::optional<double> count(const json& d, const char* key);
void scheduleTest();
}  // namespace SettingsRuntime
