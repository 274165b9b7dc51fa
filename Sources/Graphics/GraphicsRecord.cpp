// The graphics record of the show document (ten top-level keys of the studio object) and the
// restore from it. Only the logo keeps its on flag: a reopened show starts with the rest off.
#include "Engine/Engine.h"
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTiming.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"

namespace {
const char* const kLowerKeys[] = {"name", "title", "color", "design", "tag", "font", "scale", "bgColor", "bgOpacity", "nameColor",
                                  "titleColor", "caps", "logo", "logoName", "logoBg", "color2"};

json pick(const json& d, std::initializer_list<const char*> keys) {
  json out = json::object();
  for (const char* k : keys)
    if (auto it = d.find(k); it != d.end() && !it->is_null()) out[k] = *it;
  return out;
}

json pickLower(const json& d) {
  json out = json::object();
  for (const char* k : kLowerKeys)
    if (auto it = d.find(k); it != d.end() && !it->is_null()) out[k] = *it;
  return out;
}

std::string text(const json& d, const char* key) {
  auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json cutOf(const json& entry) {
  auto it = entry.find("cutMs");
  return it == entry.end() ? json(nullptr) : *it;
}
}  // namespace

std::string Graphics::identity(const Studio& studio) {
  // Renaming a show must not take its graphics off air: the id names the show, and the name
  // stands in only for a show that has no id.
  std::string id = Dictionary::str(Dictionary::obj(studio.raw, "show"), "id");
  return id.empty() ? "name:" + studio.showName : "id:" + id;
}

json Graphics::toJSON() const {
  json r = json::object();
  r["lower"] = pickLower(lower.j);
  r["banner"] = pick(banner.j, {"text", "color"});
  r["side"] = pick(side.j, {"text", "pos", "color", "size", "template", "sub", "label", "style", "bg"});
  r["ticker"] = pick(ticker.j, {"text", "speed", "color", "bg", "pos"});
  json l = pick(logo.j, {"name", "path", "pos", "size"});
  l["on"] = logo.on;
  r["logo"] = l;
  r["lowerTemplates"] = lowerTemplates.is_array() ? lowerTemplates : json::array();
  json t = json::object();
  for (const auto& [id, g] : tags) t[id] = pickLower(g.j);
  r["tags"] = t;
  json list = json::array();
  json selected = nullptr;
  for (const auto& s : stingers) {
    json entry = {{"id", text(s, "id")}, {"name", text(s, "name")}, {"path", text(s, "path")}, {"cutMs", cutOf(s)}};
    list.push_back(entry);
    if (stingerId && text(s, "id") == *stingerId)
      selected = {{"name", s.contains("name") ? Dictionary::str(s, "name", "Stinger") : "Stinger"},
                  {"path", Dictionary::str(s, "path")},
                  {"cutMs", cutOf(s)}};
  }
  r["stinger"] = selected;
  r["stingers"] = list;
  r["stingerId"] = stingerId ? json(*stingerId) : json(nullptr);
  return r;
}

void Graphics::reloadFromShow() {
  Engine* e = engine();
  if (!e) e = Engine::shared();
  if (!e) return;
  reloadFromShow(e->studio, [e](const std::string& id) { return e->spec(id).has_value(); });
}

void Graphics::reloadFromShow(const Studio& studio, const std::function<bool(const std::string&)>& hasSource) {
  const json& raw = studio.raw;
  fingerprint = identity(studio);
  auto restore = [&](G& g, json defaults, const char* key) {
    g = G{gfxMerged(std::move(defaults), Dictionary::obj(raw, key)), false, 0};
    g.j.erase("on");
  };
  restore(lower, {{"name", ""}, {"title", ""}, {"color", "#2f6bff"}}, "lower");
  restore(banner, {{"text", ""}, {"color", "#2f6bff"}}, "banner");
  restore(side, {{"text", ""}, {"pos", "right"}, {"size", "third"}, {"template", "scripture"}, {"style", "side"}}, "side");
  double share = SideTiming::sideStage(Dictionary::str(side.j, "size"));
  sideWidth = SideWidth{share, share, 0};
  sideShapeFrom = {"plain", 0};
  sideFit.reset();
  sideFitPrev.reset();
  restore(ticker, {{"text", ""}, {"speed", 1}, {"color", "#ffffff"}, {"bg", "#c8102e"}, {"pos", "bottom"}}, "ticker");
  json savedLogo = gfxMerged({{"name", ""}, {"path", ""}, {"pos", "tr"}, {"size", 12}}, Dictionary::obj(raw, "logo"));
  bool logoOn = Dictionary::boolean(savedLogo, "on") && !Dictionary::str(savedLogo, "path").empty();
  savedLogo.erase("on");
  logo = G{savedLogo, logoOn, ms()};
  auto templates = raw.find("lowerTemplates");
  lowerTemplates = templates != raw.end() && templates->is_array() ? *templates : json::array();
  tags.clear();
  if (auto t = raw.find("tags"); t != raw.end() && t->is_object())
    for (auto it = t->begin(); it != t->end(); ++it)
      if (it->is_object()) tags[it.key()] = G{gfxMerged({{"name", ""}, {"title", ""}, {"color", "#2f6bff"}}, *it), false, 0};
  stingers = json::array();
  if (auto s = raw.find("stingers"); s != raw.end() && s->is_array())
    for (const auto& entry : *s)
      if (entry.is_object() && !text(entry, "path").empty()) stingers.push_back(entry);
  json old = Dictionary::obj(raw, "stinger");
  if (stingers.empty() && !text(old, "path").empty())
    stingers.push_back({{"id", "stg1"}, {"name", Dictionary::str(old, "name")}, {"path", text(old, "path")}, {"cutMs", cutOf(old)}});
  stingerId.reset();
  std::string wanted = text(raw, "stingerId");
  for (const auto& s : stingers)
    if (!wanted.empty() && text(s, "id") == wanted) stingerId = wanted;
  if (!stingerId && !stingers.empty()) stingerId = Dictionary::str(stingers.front(), "id");
  const json* selected = selectedStinger();
  stinger->load(selected ? std::optional<json>(*selected) : std::nullopt);
  overlays.clear();
  if (ltTarget != "full" && !(hasSource && hasSource(ltTarget))) ltTarget = "full";
  sprites.clear();
  changed();
}
