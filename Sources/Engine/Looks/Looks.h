#pragma once
// The colour-look catalogue: the grade parameter keys, the named presets and the builder that
// turns a preset id into a complete grade dictionary. A layer keeps that dictionary in its raw
// keys under "grade"; the render pass reads it every frame (LookLanes::setGrade).
#include <string>
#include <vector>

#include "Helpers/Dictionary.h"

namespace Looks {
struct Look {
  std::string id;    // lower-case letters and digits; stored under "preset"
  std::string name;  // shown in the look menu
  json p;            // only the parameters the preset sets
};

// The fifteen parameter keys, in menu order.
const std::vector<std::string>& keys();
// The sixteen presets, in menu order. Built once, read-only afterwards (safe from any thread).
const std::vector<Look>& presets();
// The preset with exactly this id (case matters), or nullptr.
const Look* preset(const std::string& id);
// A new grade dictionary: "preset" = id, "amount" 1, every key neutral, then the preset's values
// (whole numbers stay whole, so "mono" keeps "s" as the integer -1).
json grade(const std::string& id);
// Neutral value of a grade key ("amount" and "gamma" 1, the others 0).
double neutral(const std::string& key);
}  // namespace Looks
