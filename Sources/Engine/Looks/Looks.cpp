#include "Engine/Looks/Looks.h"

namespace Looks {
const std::vector<std::string>& keys() {
  static const std::vector<std::string> list{"w",  "t",  "s",  "c",  "fade", "gamma", "sr", "sg",
                                             "sb", "ss", "hr", "hg", "hb", "hs",   "vig"};
  return list;
}

const std::vector<Look>& presets() {
  // Desaturating looks store "s" as the whole number -1 on purpose: readers must accept both.
  static const std::vector<Look> list{
      {"warm85", "Warming (85)", {{"w", 0.55}, {"t", 0.05}, {"s", 0.05}}},
      {"warm81", "Warming (81)", {{"w", 0.3}, {"t", 0.02}}},
      {"cool80", "Cooling (80)", {{"w", -0.55}, {"t", -0.03}}},
      {"cool82", "Cooling (82)", {{"w", -0.3}}},
      {"satcurve", "Saturation curves", {{"s", 0.35}, {"c", 0.08}}},
      {"vintage",
       "Vintage",
       {{"w", 0.25}, {"s", -0.3}, {"c", -0.08}, {"fade", 0.35}, {"sr", 0.1}, {"sg", 0.2}, {"sb", 0.45},
        {"ss", 0.35}, {"hr", 0.9}, {"hg", 0.7}, {"hb", 0.35}, {"hs", 0.3}, {"vig", 0.3}}},
      {"mars",
       "Mars",
       {{"w", 0.7}, {"t", 0.2}, {"s", 0.1}, {"c", 0.15}, {"sr", 0.35}, {"sg", 0.05}, {"sb", 0.0}, {"ss", 0.4},
        {"hr", 1.0}, {"hg", 0.55}, {"hb", 0.25}, {"hs", 0.35}}},
      {"burnt",
       "Burnt",
       {{"w", 0.5}, {"s", -0.15}, {"c", 0.3}, {"gamma", 0.85}, {"sr", 0.2}, {"sg", 0.05}, {"sb", 0.0},
        {"ss", 0.5}, {"hr", 1.0}, {"hg", 0.6}, {"hb", 0.2}, {"hs", 0.25}, {"vig", 0.45}}},
      {"desert",
       "Desert",
       {{"w", 0.45}, {"t", -0.05}, {"s", -0.2}, {"c", 0.05}, {"fade", 0.1}, {"hr", 1.0}, {"hg", 0.85},
        {"hb", 0.5}, {"hs", 0.3}}},
      {"iceberg",
       "Iceberg",
       {{"w", -0.6}, {"t", -0.05}, {"s", -0.1}, {"c", 0.1}, {"sr", 0.1}, {"sg", 0.25}, {"sb", 0.6}, {"ss", 0.4},
        {"hr", 0.7}, {"hg", 0.9}, {"hb", 1.0}, {"hs", 0.25}}},
      {"cinema",
       "Cinema (teal & orange)",
       {{"c", 0.12}, {"s", 0.05}, {"sr", 0.0}, {"sg", 0.35}, {"sb", 0.45}, {"ss", 0.45}, {"hr", 1.0},
        {"hg", 0.65}, {"hb", 0.3}, {"hs", 0.4}}},
      {"film", "Film", {{"c", 0.1}, {"s", -0.08}, {"fade", 0.15}, {"gamma", 1.05}, {"vig", 0.35}}},
      {"mono", "Black & white", {{"s", -1}, {"c", 0.15}}},
      {"sepia",
       "Sepia",
       {{"s", -1}, {"c", 0.05}, {"fade", 0.1}, {"sr", 0.3}, {"sg", 0.2}, {"sb", 0.05}, {"ss", 0.45},
        {"hr", 1.0}, {"hg", 0.9}, {"hb", 0.7}, {"hs", 0.5}}},
      {"noir", "Noir", {{"s", -1}, {"c", 0.45}, {"gamma", 0.85}, {"vig", 0.6}}},
      {"bright", "Bright & clean", {{"s", 0.15}, {"c", 0.05}, {"gamma", 1.15}, {"t", -0.02}}},
  };
  return list;
}

const Look* preset(const std::string& id) {
  for (const auto& look : presets())
    if (look.id == id) return &look;
  return nullptr;
}

double neutral(const std::string& key) { return key == "amount" || key == "gamma" ? 1.0 : 0.0; }

json grade(const std::string& id) {
  json d = json::object();
  d["preset"] = id;
  d["amount"] = 1.0;
  for (const auto& key : keys()) d[key] = neutral(key);
  if (const Look* look = preset(id))
    for (const auto& [key, value] : look->p.items()) d[key] = value;
  return d;
}
}  // namespace Looks
