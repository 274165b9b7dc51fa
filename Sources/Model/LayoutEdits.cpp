#include "Model/LayoutEdits.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Helpers/Dictionary.h"
#include "Model/AudioFile.h"
#include "Model/DataRoot.h"
#include "Model/Layouts/StudioLayers.h"
#include "Model/Layouts/StudioLayouts.h"
#include "Model/ShowHost.h"
#include "Model/Studio.h"
#include "Platform/Log/Log.h"

using json = nlohmann::json;

namespace LayoutEdits {

namespace {
const json* find(const json& d, const std::string& key) {
  if (!d.is_object()) return nullptr;
  auto it = d.find(key);
  return it == d.end() ? nullptr : &*it;
}

bool numeric(const json& v) { return v.is_number() || v.is_boolean(); }
double number(const json& v) { return v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : v.get<double>(); }

// Whether an edited value differs from the layout's default (either may be missing).
bool changed(const json* a, const json* b) {
  if (!a && !b) return false;
  if (!a || !b) {
    const json& v = a ? *a : *b;
    return !(v.is_null() || (numeric(v) && number(v) == 0));
  }
  if (numeric(*a) && numeric(*b)) return std::fabs(number(*a) - number(*b)) >= 0.000001;
  if (a->is_string() && b->is_string()) return *a != *b;
  if (a->is_object() && b->is_object()) return *a != *b;
  if (a->is_null() && b->is_null()) return false;
  return true;
}

std::vector<std::string> withoutSounds(const std::vector<std::string>& slotIds) {
  std::vector<std::string> out;
  for (const auto& id : slotIds)
    if (id.empty() || !AudioFile::ids().count(id)) out.push_back(id);
  return out;
}

void printCapture(const std::string& layout, const json& slotEdits) {
  std::string line = "layout edits: " + layout + " ";
  bool first = true;
  for (const auto& [slot, edit] : slotEdits.items()) {  // object keys iterate in ascending order
    std::string names;
    for (const auto& [k, v] : edit.items()) names += (names.empty() ? "" : ",") + k;
    line += (first ? "" : " · ") + std::string("slot ") + slot + ": " + names;
    first = false;
  }
  Log::line(line);
}
}  // namespace

const std::vector<std::string>& keys() {
  static const std::vector<std::string> k{"x",    "y",    "w",       "h",          "fit",    "opacity", "radius", "tilt",
                                          "zoom", "panx", "pany",    "rot",        "reflect", "reflectLen", "ripple", "blur",
                                          "flipH", "shadow", "border", "crop",     "ptz",     "key",     "grade",  "look"};
  return k;
}

json all(const Studio& studio) { return Dictionary::obj(studio.raw, "layoutEdits"); }

json edits(const Studio& studio, const std::string& layout) { return Dictionary::obj(all(studio), layout); }

bool isPerson(const std::string& sourceId, const Studio& studio) {
  static const std::set<std::string> people{"camera", "shot", "ndi", "guest", "zoom", "bminput", "qelmeet"};
  const Source* s = studio.source(sourceId);
  if (!s) return false;
  return people.count(s->type) > 0;  // the same rule in test runs: their checks take the real path
}

void capture(const std::string& layout, const std::vector<std::string>& slotIds, const std::vector<json>& layers, Studio& into) {
  if (layout.empty() || layout == "custom" || !studioLayout(layout)) return;
  const std::vector<json> defaults = studioLayers(layout, slotIds, false);
  const std::vector<std::string> filled = withoutSounds(slotIds);

  json slotEdits = json::object();
  for (const auto& layer : layers) {
    std::string s = Dictionary::str(layer, "src");
    auto at = std::find(filled.begin(), filled.end(), s);
    if (at == filled.end()) continue;
    const json* def = nullptr;
    for (const auto& d : defaults)
      if (Dictionary::str(d, "src") == s) {
        def = &d;
        break;
      }
    if (!def) continue;
    json edit = json::object();
    for (const auto& k : keys()) {
      const json* a = find(layer, k);
      if (changed(a, find(*def, k))) edit[k] = a ? *a : json(nullptr);
    }
    if (edit.empty()) continue;
    edit["src"] = s;
    slotEdits[std::to_string(at - filled.begin())] = edit;
  }

  json section = all(into);
  if (slotEdits.empty()) section.erase(layout);
  else section[layout] = slotEdits;
  if (section.empty()) into.raw.erase("layoutEdits");
  else into.raw["layoutEdits"] = section;
  if (DataRoot::isTest()) printCapture(layout, slotEdits);
}

void apply(const std::string& layout, int slot, json& layer, const Studio* studio) {
  if (!studio) {
    const auto& h = ShowStore::host();
    if (!h.engine || !h.engine() || !h.studio) return;
    const Studio current = h.studio();
    apply(layout, slot, layer, &current);
    return;
  }
  const json layoutEdits = edits(*studio, layout);
  const json* edit = find(layoutEdits, std::to_string(slot));
  if (!edit || !edit->is_object() || edit->empty()) return;
  std::string e = Dictionary::str(*edit, "src");
  std::string c = Dictionary::str(layer, "src");
  bool applies = (e.empty() && isPerson(c, *studio)) || e == c || (isPerson(e, *studio) && isPerson(c, *studio));
  if (!applies) return;
  for (const auto& k : keys())
    if (const json* v = find(*edit, k)) layer[k] = *v;
  layer["edited"] = true;
}

}  // namespace LayoutEdits
