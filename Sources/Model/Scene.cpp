#include "Model/Scene.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Dictionary.h"

namespace {
std::optional<std::string> nonEmptyText(const json& d, const std::string& key) {
  std::string s = Dictionary::str(d, key);
  if (s.empty()) return std::nullopt;
  return s;
}
}  // namespace

Scene Scene::fromJSON(const json& d0) {
  const json d = d0.is_object() ? d0 : json::object();
  Scene s;
  s.id = Dictionary::str(d, "id");
  s.name = Dictionary::str(d, "name", "Scene");
  s.kind = Dictionary::str(d, "kind");
  s.parent = nonEmptyText(d, "parent");
  for (const auto& l : Dictionary::arr(d, "layers")) s.layers.push_back(Layer::fromJSON(l));
  for (const auto& i : Dictionary::arr(d, "items")) s.items.push_back(PlaylistItem::fromJSON(i));
  s.loop = Dictionary::boolean(d, "loop");
  s.then = Dictionary::str(d, "then", "hold");
  if (auto it = d.find("bg"); it != d.end() && it->is_object()) s.bg = *it;
  s.stagedFor = nonEmptyText(d, "stagedFor");
  s.raw = d;
  s.applyBg();
  return s;
}

json Scene::toJSON() const {
  json d = raw.is_object() ? raw : json::object();
  d["id"] = id;
  d["name"] = name;
  d["bg"] = bg ? *bg : json(nullptr);
  json ls = json::array();
  for (const auto& l : layers)
    if (l.id != bgLayerId) ls.push_back(l.toJSON());
  d["layers"] = ls;
  if (isPlaylist()) {
    d["kind"] = "playlist";
    json is = json::array();
    for (const auto& i : items) is.push_back(i.toJSON());
    d["items"] = is;
    d["loop"] = loop;
    d["then"] = then.empty() ? "hold" : then;
  } else {
    for (const char* k : {"kind", "items", "loop", "then"}) d.erase(k);
  }
  if (parent) d["parent"] = *parent; else d.erase("parent");
  if (stagedFor) d["stagedFor"] = *stagedFor; else d.erase("stagedFor");
  if (!d.contains("layout")) d["layout"] = "custom";
  if (!d.contains("slots")) d["slots"] = json::array();
  return d;
}

std::vector<Layer> Scene::ownLayers() const {
  std::vector<Layer> out;
  for (const auto& l : layers)
    if (l.id != bgLayerId) out.push_back(l);
  return out;
}

void Scene::applyBg() {
  bgFrom.reset();
  bgTo.reset();
  std::erase_if(layers, [](const Layer& l) { return l.id == bgLayerId; });
  if (!bg) return;
  const json& b = *bg;
  if (auto from = b.find("from"); from != b.end() && from->is_string()) {
    bgFrom = from->get<std::string>();
    auto to = b.find("to");
    bgTo = to != b.end() && to->is_string() ? to->get<std::string>() : *bgFrom;
    return;
  }
  std::string type = Dictionary::str(b, "type");
  if (type == "color") {
    bgFrom = bgTo = Dictionary::str(b, "color", "#000000");
    return;
  }
  if ((type == "image" || type == "video") && !Dictionary::str(b, "path").empty()) {
    double opacity = 1 - Dictionary::num(b, "dim", 0.2);
    if (!(opacity >= 0)) opacity = 0;  // also catches not-a-number
    json d = {{"id", bgLayerId}, {"src", "bg:" + id}, {"fit", "cover"}, {"opacity", opacity}};
    layers.insert(layers.begin(), Layer::fromJSON(d));
  }
}
