#include "Studio/Window/PanelIds.h"

#include <algorithm>

namespace PanelIds {
const std::vector<std::string>& order() {
  static const std::vector<std::string> ids{"sources", "people", "qel", "chat", "stream", "graphics"};
  return ids;
}

std::vector<std::string>& registered() {
  static std::vector<std::string> ids;
  return ids;
}

std::optional<std::string> normalise(const std::optional<std::string>& id) {
  if (!id) return std::nullopt;
  auto known = [&](const std::vector<std::string>& ids) { return std::find(ids.begin(), ids.end(), *id) != ids.end(); };
  return known(order()) || known(registered()) ? *id : std::string("sources");
}
}  // namespace PanelIds
