#include "Studio/Run/RunOfShow.h"

#include <QString>
#include <cmath>
#include <filesystem>

#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Helpers/StudioId.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Dispatch.h"

namespace RunOfShow {
const std::vector<std::string> cueKinds = {"scripture", "study", "lower", "panel"};

namespace {
State& mutableState() {
  static State s;
  return s;
}
Timer& watchTimer() {
  static Timer t;
  return t;
}
bool isCue(const std::string& kind) { return std::find(cueKinds.begin(), cueKinds.end(), kind) != cueKinds.end(); }
double now() { return Clock::shared().now(); }
std::string kindOf(const json& step) { return Dictionary::str(step, "kind"); }
bool made(const std::string& id) {
  auto& m = mutableState().made;
  return !id.empty() && std::find(m.begin(), m.end(), id) != m.end();
}
void changed() {
  for (auto& fn : std::vector<std::function<void()>>(onChange()))
    if (fn) fn();
  if (links().renderSheet) links().renderSheet();
}
}  // namespace

Links& links() {
  static Links l;
  return l;
}

const State& state() { return mutableState(); }

std::vector<std::function<void()>>& onChange() {
  static std::vector<std::function<void()>> list;
  return list;
}

json steps() {
  json run = AppSettings::shared().value({"ui", "run"});
  if (!run.is_object() || !run.contains("steps") || !run["steps"].is_array()) return json::array();
  json out = json::array();
  for (const auto& s : run["steps"])
    if (s.is_object()) out.push_back(s);
  return out;
}

void save(const json& list) {
  json run = AppSettings::shared().value({"ui", "run"});
  if (!run.is_object()) run = json::object();
  run["steps"] = list.is_array() ? list : json::array();
  AppSettings::shared().set({"ui", "run"}, run);
  changed();
}

long long wholeMinutes(const json& step, const char* key, long long def) {
  if (!step.is_object() || !step.contains(key)) return def;
  double v = Dictionary::num(step, key, NAN);
  // Not finite, negative or past what a whole number holds: not given.
  if (!std::isfinite(v) || v < 0 || v >= 9.2e18) return def;
  return static_cast<long long>(std::trunc(v));
}

std::string until(const json& step) {
  long long m = wholeMinutes(step);
  return m < 1 ? " · until Next" : " · " + std::to_string(m) + " min";
}

Label label(const json& step) {
  std::string kind = kindOf(step);
  if (kind == "countdown") {
    json spec = Dictionary::obj(step, "spec");
    std::string title = Dictionary::str(spec, "title");
    // The countdown designs land with the countdown source; until then every design reads so.
    std::string sub = "Countdown · ";
    if (Dictionary::str(spec, "mode") == "clock") sub += "to " + Dictionary::str(spec, "at");
    else sub += std::to_string(wholeMinutes(spec, "minutes", 5)) + " min";
    return {title.empty() ? "Countdown" : title, sub, "timer"};
  }
  if (kind == "video") return {Dictionary::str(step, "name", "Video"), "Plays to the end", "clapper"};
  if (kind == "scripture") return {Dictionary::str(step, "ref"), "Scripture on screen" + until(step), "book"};
  if (kind == "study") {
    long long item = wholeMinutes(step, "item", 0);
    return {"Study item " + std::to_string(item + 1), "Bible Study · " + until(step), "highlighter"};
  }
  if (kind == "lower") {
    std::string title = Dictionary::str(step, "title");
    return {Dictionary::str(step, "name"), (title.empty() ? "Name on screen" : title) + until(step), "lower"};
  }
  if (kind == "panel") {
    QString text = QString::fromStdString(Dictionary::str(step, "text"));
    std::string title = text.isEmpty() ? "Side panel" : text.left(60).toStdString();
    return {title, "Side panel · Plain" + until(step), "columns"};
  }
  long long m = wholeMinutes(step);
  return {"Live", m < 1 ? "Until you press Next" : std::to_string(m) + " minutes", "video"};
}

void cueOff(const json& step, const json* next) {
  std::string kind = kindOf(step);
  if (!isCue(kind)) return;
  if (next && kindOf(*next) == kind) return;
  auto& g = Graphics::shared();
  if (kind == "scripture" && links().hideScripture) links().hideScripture(step);
  if (kind == "study" && links().hideStudy) links().hideStudy(step);
  if (kind == "lower") g.setLower(json{{"on", false}});
  if (kind == "panel" && g.side.on) g.toggleSide();
}

bool soloOf(const Scene& scene, const std::string& id) {
  const json& raw = scene.raw;
  if (Dictionary::str(raw, "layout") != "solo" || !raw.contains("slots")) return false;
  const json& ids = raw["slots"];
  return ids.is_array() && ids.size() == 1 && ids[0].is_string() && ids[0].get<std::string>() == id;
}

void remove(const std::string& id) {
  std::erase(mutableState().made, id);
  Engine* e = Engine::shared();
  if (!e) return;
  e->edit([id](Studio& st) {
    std::erase_if(st.sources, [&](const Source& s) { return s.id == id; });
    std::vector<std::string> gone;
    for (const auto& s : st.scenes) {
      if (soloOf(s, id)) gone.push_back(s.id);
    }
    for (const auto& g : gone) st.removeScene(g);
  });
}

void clearLeftovers() {
  auto ids = mutableState().made;
  std::string featured = links().featureSrc ? links().featureSrc() : "";
  for (const auto& id : ids) {
    if (mutableState().idx >= 0 && id == featured) continue;
    remove(id);
  }
}

namespace {
// A made source featured before this step: removed 1.5 s later unless it is featured then.
void dropLater(const std::string& id, bool unlessFeatured) {
  Dispatch::after(1.5, [id, unlessFeatured] {
    std::string kind = links().featureKind ? links().featureKind() : "";
    std::string src = links().featureSrc ? links().featureSrc() : "";
    if (unlessFeatured && !kind.empty() && src == id) return;
    remove(id);
  });
}

void startCue(const json& s, const std::string& kind) {
  auto& g = Graphics::shared();
  if (kind == "scripture" && links().showScripture) links().showScripture(s);
  if (kind == "study" && links().showStudy) links().showStudy(s);
  if (kind == "panel") {
    g.setGfx("side", json{{"template", Dictionary::str(s, "template", "plain")}, {"fromScripture", false}, {"fromStudy", false}});
    g.setSideText(Dictionary::str(s, "text"), Dictionary::str(s, "sub"));
    if (!g.side.on) g.toggleSide();
  }
  if (kind == "lower") g.setLower(json{{"name", Dictionary::str(s, "name")}, {"title", Dictionary::str(s, "title")}, {"on", true}});
}
}  // namespace

void step(int n) {
  json list = steps();
  int count = int(list.size());
  State& st = mutableState();
  std::string prevFeatured = links().featureKind && !links().featureKind().empty() && links().featureSrc ? links().featureSrc() : "";
  if (st.idx >= 0 && st.idx < count && st.idx != n) {
    json next = n >= 0 && n < count ? list[size_t(n)] : json();
    cueOff(list[size_t(st.idx)], next.is_null() ? nullptr : &next);
  }
  if (n < 0 || n >= count || !Engine::shared()) return stop(true);
  st.idx = n;
  st.liveUntil = 0;
  st.zeroAt = 0;
  const json& s = list[size_t(n)];
  std::string kind = kindOf(s);
  long long minutes = wholeMinutes(s);
  if (isCue(kind)) {
    if (minutes > 0) st.liveUntil = now() + double(minutes) * 60;
    startCue(s, kind);
    if (made(prevFeatured)) dropLater(prevFeatured, true);
  } else {
    if (kind == "live") {
      if (links().stopFeature) links().stopFeature();
      if (minutes > 0) st.liveUntil = now() + double(minutes) * 60;
    } else if (kind == "countdown") {
      json spec = Dictionary::obj(s, "spec");
      spec["id"] = studioId();
      spec["type"] = "countdown";
      if (Dictionary::str(spec, "name").empty()) spec["name"] = "Countdown";
      std::string id = links().addWithScene ? links().addWithScene(spec) : "";
      if (!id.empty()) st.made.push_back(id);
      for (auto& fn : std::vector<std::function<void()>>(Graphics::shared().onChange))
        if (fn) fn();
      Dispatch::after(0, [id] {
        if (links().present && !id.empty()) links().present("countdown", id, false);
      });
    } else if (kind == "video") {
      std::string path = Dictionary::str(s, "path");
      std::error_code ec;
      if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        if (links().toast) links().toast("Step " + std::to_string(n + 1) + " could not start: the video file is missing");
        return step(n + 1);
      }
      json spec{{"id", studioId()}, {"type", "video"}, {"name", Dictionary::str(s, "name", "Video")}, {"path", path}, {"mode", "take"}};
      std::string id = links().addWithScene ? links().addWithScene(spec) : "";
      if (!id.empty()) st.made.push_back(id);
      Dispatch::after(0, [id] {
        if (!links().present || id.empty()) return;
        links().present("video", id, false);
        // Played from its start, whatever the file played before.
        if (Engine* e = Engine::shared()) MediaGate::mediaCmd(*e, id, "restart");
      });
    } else {
      return step(n + 1);
    }
    if (made(prevFeatured)) {
      bool stillFeatured = links().featureSrc && links().featureSrc() == prevFeatured;
      // A countdown or video presents its own source only on the next turn; its predecessor
      // stays until the run stops.
      if (kind == "live" || !stillFeatured) dropLater(prevFeatured, false);
    }
  }
  if (!watchTimer().active()) watchTimer().repeat(0.5, [] { watch(); });
  changed();
}

void stop(bool finished) {
  json list = steps();
  State& st = mutableState();
  if (st.idx >= 0 && st.idx < int(list.size())) cueOff(list[size_t(st.idx)], nullptr);
  st.resumeAt = finished ? -1 : st.idx;
  st.idx = -1;
  st.liveUntil = 0;
  watchTimer().stop();
  if (links().stopFeature) links().stopFeature();
  Dispatch::after(1.5, [] { clearLeftovers(); });
  changed();
}

void quick() {
  State& st = mutableState();
  if (st.idx >= 0) return stop(false);
  int count = int(steps().size());
  if (count == 0) {
    if (links().openSheet) links().openSheet();
    return;
  }
  clearLeftovers();
  step(st.resumeAt > 0 && st.resumeAt < count ? st.resumeAt : 0);
}

void watch() {
  State& st = mutableState();
  Engine* e = Engine::shared();
  if (st.idx < 0 || !e) return;
  if (st.liveUntil > 0 && now() >= st.liveUntil) {
    st.liveUntil = 0;
    return step(st.idx + 1);
  }
  json list = steps();
  if (st.idx >= int(list.size()) || isCue(kindOf(list[size_t(st.idx)]))) return;
  std::string kind = links().featureKind ? links().featureKind() : "";
  if (kind.empty() || e->trans) return;
  std::string src = links().featureSrc ? links().featureSrc() : "";
  if (kind == "video") {
    auto ms = MediaGate::mediaState(*e, src);
    if (ms && ms->ended) step(st.idx + 1);
  }
  // A countdown advances 3 s after it reaches zero; the countdown source reports that when it
  // lands, until then a countdown step waits for Next.
}

void registerActions() {
  Actions::registerHandler("run", [] { quick(); });
  Actions::registerHandler("run:next", [] {
    if (state().idx < 0) quick();
    else step(state().idx + 1);
  });
  Actions::registerHandler("run:prev", [] {
    if (state().idx > 0) step(state().idx - 1);
  });
}
}  // namespace RunOfShow
