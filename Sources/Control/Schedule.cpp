// Scheduled streams: which entry fires at a check, repeating entries moved by calendar days at
// the same local time, the timed cue programme of a stream, and the cues themselves.
#include <QTimeZone>
#include <cmath>

#include "Control/ScheduleDates.h"
#include "Control/SettingsRuntime.h"
#include "Audio/AudioEngine.h"
#include "Engine/Engine.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace SettingsRuntime {
namespace {
constexpr double kLate = 600;  // a start found later than this is missed

Timer& programTimer() {
  static Timer t;
  return t;
}

bool enabled(const json& e) {
  if (!e.contains("enabled")) return true;
  const json& v = e["enabled"];
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return true;
}

int periodDays(const json& e) {
  std::string r = Dictionary::str(e, "repeat", "once");
  return r == "daily" ? 1 : r == "weekly" ? 7 : 0;
}

long long ms(const QDateTime& t) { return t.toMSecsSinceEpoch(); }

// The cue's key in the fired set: its id when no other cue has it, else its position.
std::vector<std::string> cueKeys(const std::vector<json>& cues) {
  std::map<std::string, int> seen;
  for (const auto& c : cues) seen[Dictionary::str(c, "id")] += 1;
  std::vector<std::string> keys;
  for (size_t i = 0; i < cues.size(); ++i) {
    std::string id = Dictionary::str(cues[i], "id");
    keys.push_back(!id.empty() && seen[id] == 1 ? id : "#" + std::to_string(i));
  }
  return keys;
}

void endItem(const std::string& id, const std::string& mark, bool wentLive) {
  State& st = state();
  st.endItems.erase(id);
  // Only the stream this entry started, while it is still on air; otherwise only its cues stop.
  Links& l = links();
  if (wentLive && l.live && l.live() && l.streamMark && l.streamMark() == mark && l.endStream) l.endStream();
  stopProgram(id);
}
}  // namespace

void checkSchedule(const QDateTime& now, bool goLive) {
  json list = ScheduleDates::list();
  bool changed = false;
  State& st = state();
  Links& l = links();
  for (auto& e : list) {
    if (!e.is_object() || !enabled(e)) continue;
    auto start = ScheduleDates::date(Dictionary::str(e, "startAt"));
    if (!start) continue;
    std::string name = Dictionary::str(e, "name", "Schedule");
    int days = periodDays(e);
    QDateTime at = start->toLocalTime();
    if (days > 0 && now.secsTo(at) < -kLate) {
      // Calendar days at the same local time, so a daylight-saving change keeps the hour.
      QDateTime latest = at;
      while (latest.addDays(days) <= now) latest = latest.addDays(days);
      if (latest.secsTo(now) <= kLate && Dictionary::num(e, "lastFired", 0) != double(ms(latest))) {
        at = latest;  // the latest occurrence is still due: it fires below
      } else {
        QDateTime next = latest <= now ? latest.addDays(days) : latest;
        e["startAt"] = ScheduleDates::iso(next);
        changed = true;
        Log::line("schedule: “" + name + "” was missed, next run " + e["startAt"].get<std::string>());
        continue;
      }
    }
    double late = at.msecsTo(now) / 1000.0;
    if (late < 0 || late > kLate || Dictionary::num(e, "lastFired", 0) == double(ms(at))) continue;
    e["lastFired"] = ms(at);
    Log::line("schedule: starting scheduled stream “" + name + "”");
    st.firedCount += 1;
    bool wentLive = false;
    if (goLive && !(l.live && l.live())) {
      if (l.readyCount && l.readyCount() > 0) {
        l.goLive();
        wentLive = true;
      } else {
        Log::line("schedule: No destinations are ready. Add one in Settings → Destinations.");
        if (l.toast) l.toast("Scheduled stream “" + name + "”: No destinations are ready. Add one in Settings → Destinations.");
      }
    }
    if (e.contains("cues") && e["cues"].is_array() && !e["cues"].empty()) startProgram(e, at);
    std::string id = Dictionary::str(e, "id");
    if (double minutes = count(e, "durationMin").value_or(0); minutes > 0) {
      if (auto old = st.endItems.find(id); old != st.endItems.end()) Dispatch::cancel(old->second);
      std::string mark = l.streamMark ? l.streamMark() : "";
      st.endItems[id] = Dispatch::after(std::min(minutes, 1e7) * 60, [id, mark, wentLive] { endItem(id, mark, wentLive); });
    }
    if (days > 0) e["startAt"] = ScheduleDates::iso(at.addDays(days));
    else e["enabled"] = false;
    changed = true;
  }
  if (changed) ScheduleDates::setSchedule(list);
}

void startProgram(const json& entry, const QDateTime& start) {
  stopProgram();
  std::vector<json> cues;
  if (entry.contains("cues") && entry["cues"].is_array())
    for (const auto& c : entry["cues"])
      if (c.is_object() && !Dictionary::str(c, "action").empty()) cues.push_back(c);
  std::stable_sort(cues.begin(), cues.end(), [](const json& a, const json& b) { return count(a, "at").value_or(0) < count(b, "at").value_or(0); });
  Log::line("schedule: run of show started: " + Dictionary::str(entry, "name", "Program") + " (" + std::to_string(cues.size()) + " cues)");
  // Time zero on the monotonic clock: the scheduled start, however late this check came.
  double zero = Clock::shared().now() - start.msecsTo(QDateTime::currentDateTime()) / 1000.0;
  state().program = Program{Dictionary::str(entry, "id"), zero, cues, {}};
  programTimer().repeat(0.5, [] { tickProgram(); });
  tickProgram();
  for (auto& fn : std::vector<std::function<void()>>(onProgramChange()))
    if (fn) fn();
}

void tickProgram() {
  auto& prog = state().program;
  if (!prog) return;
  double elapsed = Clock::shared().now() - prog->startedAt;
  auto keys = cueKeys(prog->cues);
  for (size_t i = 0; i < prog->cues.size(); ++i) {
    const json& cue = prog->cues[i];
    if (prog->fired.count(keys[i]) || count(cue, "at").value_or(0) > elapsed) continue;
    // A scene cue meeting a running transition waits for it to finish.
    Engine* e = Engine::shared();
    if (Dictionary::str(cue, "action") == "scene" && e && e->trans) continue;
    prog->fired.insert(keys[i]);
    json copy = cue;
    runCue(copy);
    if (!state().program) return;
  }
  if (prog->fired.size() < prog->cues.size()) return;
  programTimer().stop();
  std::string id = prog->id;
  Dispatch::after(3, [id] { stopProgram(id); });
}

void stopProgram(const std::optional<std::string>& id) {
  auto& prog = state().program;
  if (!prog || (id && *id != prog->id)) return;
  programTimer().stop();
  prog.reset();
  Log::line("schedule: run of show ended");
  for (auto& fn : std::vector<std::function<void()>>(onProgramChange()))
    if (fn) fn();
}

void runCue(const json& cue) {
  std::string action = Dictionary::str(cue, "action");
  Log::line("schedule: cue " + action);
  auto& g = Graphics::shared();
  std::string text = Dictionary::str(cue, "text");
  if (action == "lower") g.setLower(json{{"name", text}, {"title", Dictionary::str(cue, "title")}, {"on", true}});
  else if (action == "lowerHide") g.setLower(json{{"on", false}});
  else if (action == "banner" || action == "ticker") g.setGfx(action, json{{"text", text}, {"on", true}});
  else if (action == "bannerHide") g.setGfx("banner", json{{"on", false}});
  else if (action == "tickerHide") g.setGfx("ticker", json{{"on", false}});
  else if (action == "mute" || action == "unmute") AudioEngine::shared().setStreamMuted(action == "mute");
  else if (action == "hideAll") {
    g.setLower(json{{"on", false}});
    g.setGfx("banner", json{{"on", false}});
    g.setGfx("ticker", json{{"on", false}});
  } else if (action == "scene") {
    std::string name = Dictionary::str(cue, "scene");
    Engine* e = Engine::shared();
    const Scene* found = nullptr;
    if (e)
      for (const auto& s : e->studio.scenes)
        if (s.name == name) {
          found = &s;
          break;
        }
    if (!found || found->isPlaylist()) return Log::line("schedule: no Studio scene “" + name + "”");
    if (found->id == e->programId) return;
    e->setPreview(found->id);
    e->take();
  }
  // "countdown" and "countdownHide" act on the countdown sources when they land.
}
}  // namespace SettingsRuntime
