#include "App/Actions/Actions.h"

#include <algorithm>
#include <map>

#include "Helpers/Num.h"
#include "Platform/Dispatch/Dispatch.h"

namespace Actions {

namespace {
// Main thread only, like everything below but the catalogue.
std::map<std::string, std::function<void()>>& handlers() {
  static std::map<std::string, std::function<void()>> h;
  return h;
}
bool notifyQueued = false;

bool inCatalogue(const std::string& id) {
  const auto& l = list();
  return std::any_of(l.begin(), l.end(), [&](const AppAction& a) { return a.id == id; });
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Scene n of the grid from the text after the prefix: a whole decimal number from 1.
std::optional<Scene> gridScene(const std::string& number) {
  if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  auto scenes = gridScenes();
  auto n = Num::parseCount(number, 1, static_cast<int64_t>(scenes.size()));
  if (!n) return std::nullopt;
  return scenes[static_cast<size_t>(*n - 1)];
}

// Coalesced: however many registrations one main-queue turn holds, observers hear once, after it.
void registered() {
  if (notifyQueued) return;
  notifyQueued = true;
  Dispatch::main([] {
    notifyQueued = false;
    auto observers = onRegister();  // an observer may append another
    for (const auto& fn : observers)
      if (fn) fn();
  });
}

bool runBuiltIn(const std::string& id) {
  Switcher& sw = switcher();
  if (!sw.studio || !sw.studio()) return false;
  if (id == "take") {
    if (sw.take) sw.take();
    return true;
  }
  if (id == "cut") {
    if (sw.cut) sw.cut();
    return true;
  }
  if (id == "studio") {
    if (auto& fn = toggleView()) fn();
    return true;
  }
  if (startsWith(id, "preview:")) {
    auto scene = gridScene(id.substr(8));
    if (!scene) return false;
    // A playlist scene is played, never put on Preview.
    if (!scene->isPlaylist() && sw.setPreview) sw.setPreview(scene->id);
    return true;
  }
  if (startsWith(id, "take:")) {
    auto scene = gridScene(id.substr(5));
    if (!scene) return false;
    if (scene->isPlaylist()) {
      if (auto& fn = playPlaylistScene()) fn(scene->id);
    } else if (!(sw.programId && sw.programId() == scene->id)) {
      if (sw.setPreview) sw.setPreview(scene->id);
      if (sw.take) sw.take();
    }
    return true;
  }
  return inCatalogue(id);
}

// A numbered id whose grid scene exists, with a switcher that can act on it.
bool sceneIdLive(const std::string& id) {
  Switcher& sw = switcher();
  if (!sw.studio || !sw.studio() || !sw.setPreview || !sw.take) return false;
  size_t colon = id.find(':');
  return gridScene(id.substr(colon + 1)).has_value();
}
}  // namespace

void registerHandler(const std::string& id, std::function<void()> handler) {
  handlers()[id] = std::move(handler);
  registered();
  HookBoard::shared().fill();
}

void registerDefault(const std::string& id, std::function<void()> handler) {
  if (handlers().count(id)) return;
  registerHandler(id, std::move(handler));
}

bool run(const std::string& id) {
  if (!Dispatch::onMain()) {
    Dispatch::main([id] { run(id); });
    return inCatalogue(id);
  }
  auto it = handlers().find(id);
  if (it != handlers().end() && it->second) {
    auto handler = it->second;  // the handler may register others
    handler();
    return true;
  }
  return runBuiltIn(id);
}

bool has(const std::string& id) {
  if (handlers().count(id)) return true;
  if (startsWith(id, "preview:") || startsWith(id, "take:")) return sceneIdLive(id);
  return id == "take" || id == "cut" || id == "studio";
}

std::vector<std::string> unhandled() {
  std::vector<std::string> out;
  for (const auto& a : list())
    if (!has(a.id)) out.push_back(a.id);
  return out;
}

std::vector<std::function<void()>>& onRegister() {
  static std::vector<std::function<void()>> observers;
  return observers;
}

void changed() { registered(); }

Switcher& switcher() {
  static Switcher s;
  return s;
}

std::function<void()>& toggleView() {
  static std::function<void()> fn;
  return fn;
}

Hook<void(const std::string&)>& playPlaylistScene() {
  static Hook<void(const std::string&)> fn;
  return fn;
}

}  // namespace Actions
