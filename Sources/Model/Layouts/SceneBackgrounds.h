#pragma once
// The named scene backgrounds offered by the background pickers, the background of scenes on
// framed layouts, and the colour-text parser shared by the compositor and the editors.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SceneBg {
  std::string key;
  std::string label;
  std::optional<nlohmann::json> bg;  // a {"from", "to"} gradient; none shows black
};

// The gradient given to a new scene on a framed layout when no background is chosen.
const nlohmann::json& frameBg();
const std::vector<SceneBg>& sceneBgs();
// "#rrggbb" or "#rgb" (spaces around allowed) as red, green, blue in 0…1 plus the given alpha;
// anything unreadable gives black.
std::array<float, 4> hexColor(std::string_view text, float alpha = 1);
