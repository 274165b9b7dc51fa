#pragma once
// The ids of the side panels the rail opens, and the rule that keeps an id to the known ones.
#include <optional>
#include <string>
#include <vector>

namespace PanelIds {
// The built-in panels, in rail order.
const std::vector<std::string>& order();
// Ids that a later panel registered a view maker for.
std::vector<std::string>& registered();
// None stays none; a known id is kept; anything else becomes "sources".
std::optional<std::string> normalise(const std::optional<std::string>& id);
}  // namespace PanelIds
