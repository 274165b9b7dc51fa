// Show and template files, opening, applying and reloading, and the two questions (save
// changes, name).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <QString>

#include "Helpers/Args.h"
#include "Helpers/ErrorText.h"
#include "Helpers/Files.h"
#include "Helpers/Text.h"
#include "Helpers/TimeText.h"
#include "Model/Backups.h"
#include "Model/DataRoot.h"
#include "Model/ShowStoreState.h"
#include "Platform/Log/Log.h"

namespace ShowStore {

namespace {
const char* Untitled = "Untitled show";

std::string resolvedFolder(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string base36(long long v) {
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  if (v <= 0) return "0";
  std::string out;
  for (; v > 0; v /= 36) out.insert(out.begin(), digits[v % 36]);
  return out;
}

long long nowMs() { return static_cast<long long>(std::floor(TimeText::now() * 1000.0)); }

void toast(const std::string& text, const std::string& kind) {
  if (host().toast) host().toast(text, kind);
}

size_t arrayCount(const json& show, const char* key) { return show.contains(key) && show[key].is_array() ? show[key].size() : 0; }
}  // namespace

std::string showsFolder() { return Files::join(DataRoot::dir(), "shows"); }

std::optional<Identity> current() {
  if (!hasEngine()) return std::nullopt;
  Studio studio = host().studio();
  json show = studio.raw.contains("show") ? studio.raw["show"] : json();
  if (!show.is_object() || !show.contains("id") || !show["id"].is_string() || show["id"].get<std::string>().empty()) return std::nullopt;
  json name = show.value("name", json(Untitled));
  return Identity{show["id"].get<std::string>(), name.is_string() ? name.get<std::string>() : Untitled};
}

std::string newId() { return base36(nowMs()); }

std::string safeId(const std::string& id) {
  QString out;
  for (QChar c : QString::fromStdString(id))
    if (c.isLetterOrNumber() || c == '_' || c == '-') out += c;
  return out.toStdString();
}

std::optional<Error> write(const std::optional<std::string>& givenId, const std::string& givenName, const std::string& kind,
                           const json& studio, Written& out) {
  std::string folder = showsFolder();
  if (!Files::makeFolders(folder)) return Error::posix(errno, folder);
  std::string id = givenId ? safeId(*givenId) : "";
  if (id.empty()) {
    // A fresh id never names a file that is already there, so a new show never replaces another.
    long long ms = nowMs();
    id = base36(ms);
    while (Files::exists(Files::join(folder, id + ".json"))) id = base36(++ms);
  }
  std::string name = Text::cut(givenName.empty() ? std::string(Untitled) : givenName, 80);
  json record = {{"id", id},
                 {"name", name},
                 {"kind", kind == "template" ? "template" : "show"},
                 {"savedAt", nowMs()},
                 {"studio", studio}};
  std::string target = Files::join(folder, id + ".json");
  if (resolvedFolder(Files::folderOf(target)) != resolvedFolder(folder))
    return Error::file(Error::WriteNoPermission, "The show file is outside the shows folder.");
  auto bytes = JSONSafe::data(record, id + ".json");
  if (!bytes) return Error::file(Error::WriteNoPermission, "Part of the show could not be written.");
  if (auto err = Files::writeAtomic(target, *bytes, {.owner = true, .makeFolder = false})) return err;
  out = Written{id, name, target};
  return std::nullopt;
}

bool save(bool asNew, const std::string& kind) {
  if (!hasEngine()) return false;
  auto cur = current();
  std::optional<std::string> id;
  std::string name;
  if (!asNew && kind == "show" && cur) {
    id = cur->id;
    name = cur->name;
  } else {
    std::optional<std::string> entered = kind == "template" ? prompt("Save as template", "My interview template", "")
                                                            : prompt("Save show as", "Sunday service", cur ? cur->name + " copy" : "");
    if (!entered) return false;
    name = *entered;
  }
  json studio = snapshot(content());
  Written w;
  if (auto err = write(id, name, kind, studio, w)) {
    toast(ErrorText::explain(*err, kind == "template" ? "The template could not be saved" : "The show could not be saved"), "error");
    Log::line("show save failed: " + ErrorText::reason(*err));
    return false;
  }
  if (kind == "show") {
    if (host().edit)
      host().edit([&](Studio& s) {
        s.raw["show"] = json{{"id", w.id}, {"name", w.name}};
        s.showName = w.name;
      });
    tick();
    markSaved();
    if (host().setShowName) host().setShowName(w.name);
  }
  toast(kind == "template" ? "Template “" + w.name + "” saved" : "Show “" + w.name + "” saved", "ok");
  Log::line("show saved: " + w.path);
  return true;
}

bool open(const std::string& file) {
  auto text = Files::read(file);
  if (!text) return false;
  json root;
  try {
    root = json::parse(*text);
  } catch (...) {
    return false;
  }
  if (!root.is_object() || !root.contains("studio") || !root["studio"].is_object()) return false;
  std::string stem = Files::nameOf(file);
  if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".json") == 0) stem.resize(stem.size() - 5);
  json idValue = root.value("id", json(stem)), kindValue = root.value("kind", json("show")), nameValue = root.value("name", json(Untitled));
  std::string id = idValue.is_string() ? idValue.get<std::string>() : stem;
  std::string kind = kindValue.is_string() ? kindValue.get<std::string>() : "show";
  json studio = root["studio"];
  if (kind != "show") studio.erase("show");
  else studio["show"] = json{{"id", id}, {"name", nameValue.is_string() ? nameValue.get<std::string>() : Untitled}};
  bool ready = host().readyToReplace ? host().readyToReplace(true) : (hasEngine() && confirmUnsaved("open"));
  if (ready) apply(studio);
  return true;
}

void apply(json show) {
  if (!hasEngine() || !show.is_object()) return;
  AppSettings& s = settings();
  cancelPendingTick();
  tick();
  s.save(true);
  std::string view = show.value("openView", json()) == "streamer" ? "streamer" : "studio";
  show.erase("openView");
  json wc = workingCopy();
  for (const auto& k : machineKeys())
    if (wc.contains(k)) show[k] = wc[k];
  for (const auto& k : localOnlyKeys()) {
    if (wc.contains(k)) show[k] = wc[k];
    else show.erase(k);
  }
  if (autosave()) {
    std::set<std::string> keys;
    for (const auto& [k, v] : wc.items()) keys.insert(k);
    for (const auto& [k, v] : show.items()) keys.insert(k);
    std::set<std::string> localOnly(localOnlyKeys().begin(), localOnlyKeys().end());
    for (const auto& k : keys) {
      if (localOnly.count(k)) continue;
      if (wc.contains(k) && std::find(machineKeys().begin(), machineKeys().end(), k) != machineKeys().end()) continue;
      s.set({"studio", k}, show.contains(k) ? std::optional<json>(show[k]) : std::nullopt);
    }
    s.set({"startView"}, view);
    s.save(false);
    rememberWritten();
    Backups::shared().saved();
  }
  state().imported = false;
  if (host().load) host().load(Studio::fromJSON(show));
  if (host().graphicsReload) host().graphicsReload();
  resetDirty();
  json identity = show.value("show", json());
  json name = identity.is_object() ? identity.value("name", json()) : json();
  Log::line("show applied: " + (name.is_string() ? name.get<std::string>() : std::string("(not saved)")) + " · " +
            std::to_string(arrayCount(show, "scenes")) + " scenes · " + std::to_string(arrayCount(show, "sources")) + " sources");
  if (host().onApply) host().onApply(view);
}

void reload() {
  if (!hasEngine()) return;
  tick();
  settings().save(true);
  Studio studio = autosave() ? Studio::fromJSON(workingCopy()) : host().studio();
  if (host().load) host().load(studio);
  if (host().graphicsReload) host().graphicsReload();
  resetDirty();
  if (host().onApply) host().onApply(host().view ? host().view() : "studio");
}

// Only scripted runs answer without asking; a launch option such as --view still asks, so
// unsaved changes are never dropped without the operator's word.
std::optional<std::string> scriptedAnswer(const std::vector<std::string>& args, bool testRun) {
  bool given = args.size() > 1 && std::find(args.begin() + 1, args.end(), "--unsaved-answer") != args.end();
  if (!testRun && !given) return std::nullopt;
  std::string word;
  for (size_t i = 1; i + 1 < args.size(); ++i)
    if (args[i] == "--unsaved-answer") {
      word = args[i + 1];
      break;
    }
  return word == "save" ? "save" : word == "cancel" ? "cancel" : "discard";
}

bool confirmUnsaved(const std::string& action) {
  cancelPendingTick();
  tick();
  if (!isDirty()) return true;
  auto cur = current();
  std::string name = cur ? cur->name : Untitled;
  std::string answer;
  if (auto scripted = scriptedAnswer(Args::all(), testHooks())) {
    answer = *scripted;
    Log::line("unsaved on " + action + ": “" + name + "” → " + answer);
  } else if (host().askUnsaved) {
    answer = host().askUnsaved(name);
  } else {
    Log::line("unsaved on " + action + ": “" + name + "” → cancel (no window to ask in)");
    answer = "cancel";
  }
  if (answer == "save") return save(false, "show");
  return answer == "discard";
}

std::optional<std::string> prompt(const std::string& title, const std::string& placeholder, const std::string& value) {
  if (Args::has("--save-show") || Args::has("--unsaved-answer")) return value.empty() ? placeholder : value;
  if (!host().askName) return std::nullopt;
  auto entered = host().askName(title, placeholder, value);
  if (!entered) return std::nullopt;
  std::string trimmed = *entered;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!trimmed.empty() && blank(trimmed.back())) trimmed.pop_back();
  size_t start = 0;
  while (start < trimmed.size() && blank(trimmed[start])) ++start;
  trimmed = trimmed.substr(start);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}
}  // namespace ShowStore
