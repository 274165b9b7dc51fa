// The working copy, the autosave pass and the dirty flag.
#include "Model/ShowStore.h"

#include <cmath>

#include "Helpers/Args.h"
#include "Model/Backups.h"
#include "Model/ShowStoreState.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Log/Log.h"

namespace ShowStore {

Host& host() {
  static Host h;
  return h;
}

State& state() {
  static State s;
  return s;
}

void useSettings(AppSettings* s) { state().settings = s; }
void forceAutosave(std::optional<bool> on) { state().autosave = on; }
AppSettings& settings() { return state().settings ? *state().settings : AppSettings::shared(); }
bool autosave() { return state().autosave.value_or(autosaveOn()); }

void reset() {
  State& s = state();
  s.tickItem->stop();
  s.timer.reset();
  AppSettings* keep = s.settings;
  auto force = s.autosave;
  s.onDirty.clear();
  s = State{};
  s.settings = keep;
  s.autosave = force;
  host() = Host{};
}

const std::vector<std::string>& machineKeys() {
  static const std::vector<std::string> k{"resolution", "gfxOpen", "mixerOpen", "zoomName"};
  return k;
}

const std::vector<std::string>& localOnlyKeys() {
  static const std::vector<std::string> k{"monitors", "panel", "guestRoom", "guestReserve", "qelLink", "blackmagic", "pendingResolution"};
  return k;
}

const std::set<std::string>& localKeys() {
  static const std::set<std::string> k = [] {
    std::set<std::string> s(machineKeys().begin(), machineKeys().end());
    s.insert(localOnlyKeys().begin(), localOnlyKeys().end());
    return s;
  }();
  return k;
}

const std::set<std::string>& showSkip() {
  static const std::set<std::string> k{"offHere", "visible", "endsAt", "programId", "previewId", "show",
                                       "mixerOpen", "monitors", "stats", "updatedAt", "panel", "openView"};
  return k;
}

bool hasEngine() { return host().engine && host().engine() && host().studio; }
bool isDirty() { return state().isDirty; }
std::vector<std::function<void(bool)>>& onDirty() { return state().onDirty; }
bool imported() { return state().imported; }

json workingCopy() {
  json wc = settings().value({"studio"});
  return wc.is_object() ? wc : json::object();
}

Studio loadWorkingCopy() {
  json wc = workingCopy();
  if (wc.contains("scenes") || wc.contains("sources")) return Studio::fromJSON(wc);
  if (settings().brokenKept()) return Studio::fromJSON(wc);
  json result = Studio::loadCurrent().raw;
  if (!result.is_object()) result = json::object();
  for (const auto& k : localOnlyKeys()) result.erase(k);
  for (const auto& [k, v] : wc.items()) result[k] = v;
  if (!result.contains("scenes") && !result.contains("sources")) {
    state().imported = false;
    return Studio::fromJSON(result);
  }
  state().imported = true;
  Log::line("working copy: starting from the Electron app's current show (read only)");
  if (result["sources"].is_array()) {
    int n = 0;
    for (auto& src : result["sources"])
      if (src.is_object() && src.value("type", json()) == "bminput") {
        src["offHere"] = true;
        ++n;
      }
    if (n > 0) Log::line("working copy: " + std::to_string(n) + " Blackmagic input(s) left off until turned on here");
  }
  return Studio::fromJSON(result);
}

json content() {
  Host& h = host();
  json k = h.studio().toJSON();
  if (h.graphicsJSON) {
    json g = h.graphicsJSON();
    if (g.is_object())
      for (const auto& [key, v] : g.items()) k[key] = v;
  }
  if (h.audioJSON)
    if (json a = h.audioJSON(); a.is_object()) k["audio"] = std::move(a);
  if (h.audioChannel && k.contains("sources") && k["sources"].is_array()) {
    static const std::set<std::string> mixed{"video", "guest", "zoom", "qelmeet", "screen"};
    for (auto& src : k["sources"]) {
      if (!src.is_object() || !src.contains("type") || !src["type"].is_string() || !mixed.count(src["type"].get<std::string>())) continue;
      if (!src.contains("id") || !src["id"].is_string()) continue;
      auto ch = h.audioChannel(src["id"].get<std::string>());
      if (!ch || !ch->is_object() || ch->value("mic", false)) continue;
      src["gain"] = ch->value("gain", json(1.0));
      src["mute"] = ch->value("mute", json(false));
      json fx = ch->value("fx", json::object());
      src["fx"] = fx;
      if (src["type"] == "screen") src["soundToMeeting"] = fx.is_object() && fx.contains("toMeeting") ? fx["toMeeting"] : json(true);
    }
  }
  return k;
}

bool storable(const json& v) {
  switch (v.type()) {
    case json::value_t::object:
      for (const auto& [k, e] : v.items())
        if (!storable(e)) return false;
      return true;
    case json::value_t::array:
      for (const auto& e : v)
        if (!storable(e)) return false;
      return true;
    case json::value_t::number_float: return std::isfinite(v.get<double>());
    case json::value_t::binary:
    case json::value_t::discarded: return false;
    default: return true;
  }
}

namespace {
// The same bytes as {"v": value} dumped compactly, without copying the value into a wrapper.
std::optional<std::string> wrapped(const json& value) {
  try {
    return "{\"v\":" + value.dump(-1, ' ', false, json::error_handler_t::replace) + "}";
  } catch (...) {
    return std::nullopt;
  }
}

const json& emptyObject() {
  static const json e = json::object();
  return e;
}

// The working copy without a copy; valid until the next settings change.
const json& workingRef() {
  const json& all = settings().data();
  auto it = all.find("studio");
  return it != all.end() && it->is_object() ? *it : emptyObject();
}
}  // namespace

std::optional<std::string> serialised(const json& value) {
  if (!storable(value)) return std::nullopt;
  return wrapped(value);
}

namespace {
json fixed(const json& v, bool& fixedAny) {
  if (v.is_object()) {
    json out = json::object();
    for (const auto& [k, e] : v.items()) out[k] = fixed(e, fixedAny);
    return out;
  }
  if (v.is_array()) {
    json out = json::array();
    for (const auto& e : v) out.push_back(fixed(e, fixedAny));
    return out;
  }
  if (v.is_number_float() && !std::isfinite(v.get<double>())) {
    fixedAny = true;
    return 0;
  }
  return v;
}
}  // namespace

json finite(const std::string& key, const json& value) {
  if (storable(value)) return value;
  bool fixedAny = false;
  json out = fixed(value, fixedAny);
  if (state().nonFinite.insert(key).second) {
    if (fixedAny && storable(out)) Log::line("autosave: " + key + " has a non-finite number, saved as 0");
    else Log::line("autosave: " + key + " has a value that is not JSON, not saved");
  }
  return out;
}

json snapshot(const json& k) {
  static const std::set<std::string> dropped{"guestRoom", "guestReserve", "qelLink", "blackmagic", "pendingResolution"};
  auto fromContent = [&](const std::string& key) { return k.is_object() && k.contains(key) && !localKeys().count(key); };
  json s = json::object();
  for (const auto& [key, v] : workingRef().items())
    if (!dropped.count(key) && !fromContent(key)) s[key] = v;
  if (k.is_object())
    for (const auto& [key, v] : k.items())
      if (fromContent(key)) s[key] = v;
  s.erase("show");
  s["openView"] = host().view ? host().view() : std::string("studio");
  return s;
}

json strip(const json& value) {
  if (value.is_object()) {
    json out = json::object();
    for (const auto& [k, v] : value.items())
      if (!showSkip().count(k)) out[k] = strip(v);
    return out;
  }
  if (value.is_array()) {
    json out = json::array();
    for (const auto& e : value) out.push_back(strip(e));
    return out;
  }
  return value;
}

std::string showKey(const json& snap) {
  json stripped = strip(snap);
  if (!storable(stripped)) return state().lastKey;
  return wrapped(stripped).value_or(state().lastKey);
}

void setDirty(bool flag) {
  State& s = state();
  if (flag == s.isDirty) return;
  s.isDirty = flag;
  auto handlers = s.onDirty;
  for (const auto& fn : handlers)
    if (fn) fn(flag);
}

void updateDirty(const json& snap) {
  State& s = state();
  std::string key = showKey(snap);
  s.lastKey = key;
  if (!s.settled) {
    s.base = key;
    double now = Clock::shared().now();
    if (!s.seenAt) s.seenAt = now;
    else if (now - *s.seenAt > 3.0) s.settled = true;
  }
  setDirty(s.base && key != *s.base);
}

void cancelPendingTick() {
  state().tickItem->stop();
  state().tickPending = false;
}

void tick() {
  State& s = state();
  cancelPendingTick();
  if (!hasEngine() || !s.timer) return;
  s.inTick = true;
  s.passes += 1;
  json k = content();
  if (autosave()) {
    AppSettings& st = settings();
    bool changed = false;
    for (const auto& key : machineKeys())
      if (!workingRef().contains(key) && k.contains(key)) {
        st.set({"studio", key}, k[key]);
        changed = true;
      }
    for (const auto& [key, v0] : k.items()) {
      if (localKeys().count(key)) continue;
      bool clean = storable(v0);
      json fixedValue = clean ? json() : finite(key, v0);
      const json& v = clean ? v0 : fixedValue;
      auto bytes = clean || storable(v) ? wrapped(v) : std::nullopt;
      if (!bytes) continue;
      auto it = s.written.find(key);
      if (it != s.written.end() && it->second == *bytes) continue;
      st.set({"studio", key}, v);
      s.written[key] = *bytes;
      changed = true;
    }
    std::vector<std::string> known;
    for (const auto& [key, bytes] : s.written) known.push_back(key);
    for (const auto& key : known)
      if (!k.contains(key) && !localKeys().count(key)) {
        st.remove({"studio", key});
        s.written.erase(key);
        changed = true;
      }
    if (changed) Backups::shared().saved();
  }
  updateDirty(snapshot(k));
  if (!s.settled) scheduleTick(1.0);
  s.inTick = false;
}

void scheduleTick(double seconds) {
  State& s = state();
  if (s.tickPending) return;
  s.tickPending = true;
  s.tickItem->once(seconds, [] {
    state().tickPending = false;
    if (hasEngine() && host().transitionRunning && host().transitionRunning()) return;
    tick();
  });
}

void attach() {
  State& s = state();
  if (s.attached) return;
  s.attached = true;
  Host& h = host();
  if (h.onStudioChange) h.onStudioChange([] { scheduleTick(0.5); });
  if (h.onEngineChange)
    h.onEngineChange([] {
      if (!(host().transitionRunning && host().transitionRunning())) scheduleTick(0.5);
    });
  if (h.onGraphicsChange) h.onGraphicsChange([] { scheduleTick(0.5); });
  if (h.onAudioChange) h.onAudioChange([] { scheduleTick(0.5); });
  settings().onChange.push_back([] {
    if (!state().inTick) scheduleTick(0.5);
  });
  Log::line(autosave() ? "autosave: on" : "autosave: off");
}

void userEvent(bool leftMouseUp) {
  if (!leftMouseUp) noteUserInput();
  scheduleTick(0.5);
}

void startAutosave() {
  State& s = state();
  if (s.timer) return;
  rememberWritten();
  s.cpuLog = Args::has("--cpu-log");
  s.timer = std::make_unique<Timer>();
  s.timer->repeat(10.0, [] {
    tick();
    if (state().cpuLog) {
      Log::line("autosave: " + std::to_string(state().passes) + " passes in 10 s");
      state().passes = 0;
    }
  });
  tick();
  if (autosave()) Backups::shared().saved();
}

void noteUserInput() {
  State& s = state();
  if (s.settled || !s.timer || !hasEngine()) return;
  std::string key = showKey(snapshot(content()));
  s.base = s.lastKey = key;
  s.settled = true;
}

void rememberWritten() {
  State& s = state();
  s.written.clear();
  for (const auto& [key, v] : workingRef().items())
    if (auto bytes = serialised(v)) s.written[key] = *bytes;
}

void markSaved() {
  State& s = state();
  if (hasEngine()) s.lastKey = showKey(snapshot(content()));
  s.base = s.lastKey;
  s.settled = true;
  setDirty(false);
}

void resetDirty() {
  State& s = state();
  s.base.reset();
  s.seenAt.reset();
  s.settled = false;
  setDirty(false);
  if (s.timer && hasEngine()) {
    updateDirty(snapshot(content()));
    scheduleTick(1.0);
  }
}

}  // namespace ShowStore
