#include "Studio/Window/ViewSide.h"

#include "Audio/AudioEngine.h"
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Model/AppSettings.h"

namespace ViewSide {
namespace {
std::set<std::string>& asleepSet() {
  static std::set<std::string> set;
  return set;
}

void tell(const std::set<std::string>& set) {
  for (auto& fn : std::vector(onChange())) fn(set);
}
}  // namespace

std::string side(const Source& source) {
  const json& raw = source.raw;
  if (raw.is_object()) {
    auto owner = raw.find("owner");
    if (owner != raw.end() && owner->is_string()) {
      if (*owner == "streamer") return "streamer";
      if (*owner == "studio") return "studio";
    }
    auto only = raw.find("studioOnly");
    if (only != raw.end() && ((only->is_boolean() && only->get<bool>()) || (only->is_number() && only->get<double>() != 0))) return "studio";
  }
  return "both";
}

std::set<std::string> asleepFor(const Studio& studio, const std::optional<std::string>& active) {
  std::set<std::string> out;
  if (!active) return out;
  for (const auto& s : studio.sources) {
    std::string sd = side(s);
    if (sd != "both" && sd != *active) out.insert(s.id);
  }
  return out;
}

bool focus() {
  json v = AppSettings::shared().ui("linkViews");
  return (v.is_boolean() && !v.get<bool>()) || testFocus();
}

std::optional<std::string>& active() {
  static std::optional<std::string> a;
  return a;
}
const std::set<std::string>& asleep() { return asleepSet(); }
bool& testFocus() {
  static bool f = false;
  return f;
}
std::vector<std::function<void(const std::set<std::string>&)>>& onChange() {
  static std::vector<std::function<void(const std::set<std::string>&)>> list;
  return list;
}
std::vector<std::function<void()>>& onApply() {
  static std::vector<std::function<void()>> list;
  return list;
}

void apply(const std::string& view) {
  Engine* engine = Engine::shared();
  if (!engine) return;
  active() = focus() ? std::optional<std::string>(view) : std::nullopt;
  std::set<std::string> next = asleepFor(engine->studio, active());
  engine->applyCamOff();
  if (next != asleepSet()) {
    asleepSet() = next;
    engine->syncLive();
    tell(next);
  }
  for (auto& fn : std::vector(onApply())) fn();
}

void resetAsleep() {
  bool had = !asleepSet().empty();
  asleepSet().clear();
  if (Engine* engine = Engine::shared()) engine->syncLive();
  if (had) tell({});
}

void link() {
  EngineLinks::shared().asleep = [] { return asleepSet(); };
  EngineLinks::shared().activeSide = [] { return active(); };
}
}  // namespace ViewSide
