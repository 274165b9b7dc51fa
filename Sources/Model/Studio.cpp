#include "Model/Studio.h"

#include <cstdlib>

#include "Helpers/Dictionary.h"
#include "Helpers/Files.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Model/JSONNumber.h"

namespace {
// A whole decimal number with an optional sign, or nothing.
std::optional<int64_t> wholeNumber(const std::string& part) {
  size_t i = (part[0] == '+' || part[0] == '-') ? 1 : 0;
  if (i == part.size()) return std::nullopt;
  for (size_t j = i; j < part.size(); ++j)
    if (part[j] < '0' || part[j] > '9') return std::nullopt;
  auto v = Num::parse(part);
  if (!v) return std::nullopt;
  return Num::toInt(*v);
}
}  // namespace

std::pair<int, int> Studio::parseResolution(const std::string& text) {
  std::vector<int64_t> numbers;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('x', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    if (!part.empty())
      if (auto n = wholeNumber(part)) numbers.push_back(*n);
    start = end + 1;
  }
  // A side below 1 would give the renderer and the outputs an empty picture.
  if (numbers.size() != 2 || numbers[0] < 1 || numbers[1] < 1) return {1920, 1080};
  if (numbers[0] > 2073600 || numbers[1] > 2073600 || numbers[0] * numbers[1] > 2073600) return {1920, 1080};
  return {static_cast<int>(numbers[0]), static_cast<int>(numbers[1])};
}

Studio Studio::fromJSON(const json& d0) {
  const json d = d0.is_object() ? d0 : json::object();
  Studio s;
  std::string resolution = Dictionary::str(d, "resolution", "1920x1080");
  if (DataRoot::isTest())
    if (const char* env = std::getenv("VL_STUDIO_SIZE")) resolution = env;
  std::tie(s.width, s.height) = parseResolution(resolution);
  for (const auto& e : Dictionary::arr(d, "sources")) s.sources.push_back(Source::fromJSON(e));
  for (const auto& e : Dictionary::arr(d, "scenes")) s.scenes.push_back(Scene::fromJSON(e));
  s.programId = Dictionary::str(d, "programId");
  s.previewId = Dictionary::str(d, "previewId");
  json t = Dictionary::obj(d, "transition");
  s.transitionType = Dictionary::str(t, "type", "fade");
  s.transitionMs = Dictionary::num(t, "ms", 500);
  s.showName = Dictionary::str(Dictionary::obj(d, "show"), "name");
  s.raw = d;
  return s;
}

json Studio::toJSON() const {
  json d = raw.is_object() ? raw : json::object();
  json list = json::array();
  for (const auto& s : sources) list.push_back(s.toJSON());
  d["sources"] = list;
  list = json::array();
  for (const auto& s : scenes) list.push_back(s.toJSON());
  d["scenes"] = list;
  d["programId"] = programId;
  d["previewId"] = previewId;
  json t = Dictionary::obj(d, "transition");
  t["type"] = transitionType;
  t["ms"] = jsonNumber(transitionMs);
  d["transition"] = t;
  return d;
}

std::optional<Studio> Studio::load(const std::string& showFile) {
  auto bytes = Files::read(showFile);
  if (!bytes) return std::nullopt;
  json doc = json::parse(*bytes, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find("studio");
  if (it == doc.end() || !it->is_object()) return std::nullopt;
  return fromJSON(*it);
}

Studio Studio::loadCurrent() {
  if (auto studio = load(Files::join(DataRoot::earlier(), "settings.json"))) return *studio;
  return fromJSON(json::object());
}

const Scene* Studio::scene(const std::string& id) const {
  for (const auto& s : scenes)
    if (s.id == id) return &s;
  return nullptr;
}

Scene* Studio::scene(const std::string& id) {
  return const_cast<Scene*>(static_cast<const Studio*>(this)->scene(id));
}

const Source* Studio::source(const std::string& id) const {
  for (const auto& s : sources)
    if (s.id == id) return &s;
  return nullptr;
}

std::optional<size_t> Studio::sceneIndex(const std::string& id) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].id == id) return i;
  return std::nullopt;
}

std::vector<Source> Studio::bgSources() const {
  std::vector<Source> out;
  for (const auto& sc : scenes) {
    if (!sc.bg) continue;
    std::string type = Dictionary::str(*sc.bg, "type");
    std::string path = Dictionary::str(*sc.bg, "path");
    if ((type != "image" && type != "video") || path.empty()) continue;
    out.push_back(Source::fromJSON({{"id", "bg:" + sc.id},
                                    {"type", type},
                                    {"name", Dictionary::str(*sc.bg, "name", "Background")},
                                    {"path", path},
                                    {"mode", "loop"},
                                    {"mute", true},
                                    {"gain", 0}}));
  }
  return out;
}

void Studio::resolveStaged(std::string& program, std::string& preview) {
  const Scene* staged = scene(program);
  if (!staged || !staged->stagedFor) return;
  Scene* target = scene(*staged->stagedFor);
  // A scene staged for itself has nowhere to go; resolving it would delete it.
  if (!target || target == staged) return;
  const Scene s = *staged;  // copy: the list changes below
  target->name = s.name;
  target->layers = s.layers;
  target->bg = s.bg;
  target->applyBg();
  for (const char* k : {"layout", "slots"}) {
    if (s.raw.contains(k)) target->raw[k] = s.raw[k];
    else target->raw.erase(k);
  }
  const std::string t = target->id;
  program = t;
  if (preview == t || preview == s.id) {
    preview.clear();
    for (const auto& sc : scenes)
      if (sc.id != t && sc.id != s.id && !sc.stagedFor) {
        preview = sc.id;
        break;
      }
  }
  std::erase_if(scenes, [&](const Scene& sc) { return sc.id == s.id; });
}

bool Studio::sceneHasVideo(const Scene& sc) const {
  for (const auto& l : sc.layers) {
    if (l.id == Scene::bgLayerId) continue;
    if (const Source* src = source(l.src); src && src->type == "video") return true;
  }
  return false;
}
