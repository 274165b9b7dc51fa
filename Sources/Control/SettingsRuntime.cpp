#include "Control/SettingsRuntime.h"

#include <QApplication>
#include <QCursor>
#include <cmath>

#include "App/Actions/Actions.h"
#include "Audio/AudioEngine.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Kit/KitHost.h"
#include "Kit/ModalHost.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Slate/Slate.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Window/StudioView.h"

namespace SettingsRuntime {
const std::vector<std::string> hotkeyNames = {"toggleLive", "toggleMute", "toggleRecord"};
namespace {
const char* kNoDestinations = "No destinations are ready. Add one in Settings → Destinations.";
double now() { return Clock::shared().now(); }
}  // namespace

State& state() {
  static State s;
  return s;
}

std::vector<std::function<void()>>& onProgramChange() {
  static std::vector<std::function<void()>> list;
  return list;
}

Links& links() {
  static Links l;
  return l;
}

std::optional<double> count(const json& d, const char* key) {
  if (!d.is_object() || !d.contains(key)) return std::nullopt;
  double v = Dictionary::num(d, key, NAN);
  if (!std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

namespace {
void fillLinks() {
  Links& l = links();
  l.outputRunning = [] { return Output::shared().running; };
  l.recordingOnly = [] { return Output::shared().recorder().armed() && Output::shared().relays().order().empty(); };
  l.live = [] { return !Output::shared().relays().order().empty(); };
  l.readyCount = [] { return int(Output::shared().readyDestinations().size()); };
  l.goLive = [] { Output::shared().goLive(Output::shared().readyDestinations()); };
  l.endStream = [] { Output::shared().endStream(); };
  l.streamMark = [] {
    auto& o = Output::shared();
    std::string mark = o.startedAt ? std::to_string(*o.startedAt) : "";
    for (const auto& id : o.relays().order()) mark += "|" + id;
    return mark;
  };
  l.toast = [](const std::string& text) { Toast::show(text, Toast::Kind::guess); };
  l.appActive = [] { return QApplication::activeWindow() != nullptr; };
  l.notify = [](const std::string& text) { Output::notify("Varnlight", text); };
}
}  // namespace

void install() {
  State& st = state();
  if (st.installed) return;
  st.installed = true;
  fillLinks();
  Actions::registerHandler("ui:unstick", [] { unstick(); });
  Actions::registerDefault("mic", [] { AudioEngine::shared().toggleMic(); });
  Slate::install();
  st.wasRunning = links().outputRunning();
  static Timer timer;
  bool test = DataRoot::isTest();
  timer.repeat(1.0, [test] {
    if (test) return;
    automationTick();
    state().tick += 1;
    if (state().tick % 15 == 0) checkSchedule(QDateTime::currentDateTime(), true);
  });
  if (Args::has("--schedule-test")) Dispatch::after(1.5, [] { scheduleTest(); });
}

void automationTick() {
  State& st = state();
  Links& l = links();
  json a = AppSettings::shared().obj("automation");
  bool running = l.outputRunning && l.outputRunning();
  bool live = l.live && l.live();
  if (running) {
    // A source start, never a recording alone, starts the stream.
    bool sourceStart = !st.wasRunning && !(l.recordingOnly && l.recordingOnly());
    if (sourceStart && Dictionary::boolean(a, "goLiveOnSource") && !live) {
      Log::line("automation: the source started, going live");
      if (l.readyCount && l.readyCount() > 0) l.goLive();
      else Log::line(std::string("automation: ") + kNoDestinations);
    }
    st.lostAt.reset();
    st.wasRunning = true;
    return;
  }
  st.wasRunning = false;
  if (!live) {
    st.lostAt.reset();
    return;
  }
  if (!st.lostAt) st.lostAt = now();
  double m = count(a, "endAfterSourceLostMin").value_or(0);
  if (m > 0 && now() - *st.lostAt >= 60 * m) {
    Log::line("automation: the source was gone for " + std::to_string((long long)std::trunc(std::min(m, 9e15))) + " min, ending the stream");
    if (l.endStream) l.endStream();
    st.lostAt.reset();
  }
}

void toggleLive(bool confirmEnd) {
  Links& l = links();
  State& st = state();
  if (!(l.live && l.live())) {
    if (l.readyCount && l.readyCount() > 0) l.goLive();
    else if (l.toast) l.toast(kNoDestinations);
    return;
  }
  if (confirmEnd && now() > st.endArmedUntil) {
    st.endArmedUntil = now() + 3;
    const char* text = "Press the shortcut again within 3 seconds to end the stream.";
    if (l.toast) l.toast(text);
    if (l.appActive && !l.appActive() && l.notify) l.notify(text);
    return;
  }
  if (l.endStream) l.endStream();
}

void runHotkey(const std::string& name) {
  if (name == "toggleLive") return toggleLive(true);
  if (name == "toggleMute") {
    auto& audio = AudioEngine::shared();
    audio.setStreamMuted(!audio.streamMuted);
    if (links().toast) links().toast(audio.streamMuted ? "Stream muted: your audience hears nothing" : "Stream unmuted");
    return;
  }
  if (name == "toggleRecord") {
    auto& o = Output::shared();
    if (o.recorder().armed()) o.stopRecording();
    else o.startRecording();
  }
}

void unstick() {
  if (auto* host = ModalHost::current()) host->close();
  if (auto* v = StudioView::shared()) {
    v->setFocus(Qt::OtherFocusReason);
    v->layoutChildren();
    v->update();
  }
  QApplication::restoreOverrideCursor();
  if (auto* v = StudioView::shared()) v->unsetCursor();
  Toast::show("Controls refreshed. You are still live.", Toast::Kind::guess);
}
}  // namespace SettingsRuntime
