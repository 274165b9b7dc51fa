#pragma once
// Turns a layout and the sources chosen for its slots into a scene's layer dictionaries.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct Studio;

// One complete layer per filled slot (an empty id leaves its slot empty), in stacking order,
// then one full-frame layer per sound-only source, which takes no slot. A key that is not in
// the catalogue is laid out as "solo". With `edits`, each slot layer gets the remembered edits
// of `studio` (the engine's current studio when none is given).
std::vector<nlohmann::json> studioLayers(const std::string& key, const std::vector<std::string>& sources, bool edits,
                                         const Studio* studio = nullptr);
