#include "Studio/Sources/ListedSources.h"

#include "Model/AppSettings.h"
#include "Studio/Window/ViewSide.h"

namespace {
bool listed(const Source& s, bool focus) {
  if (s.id.rfind("bg:", 0) == 0) return false;
  if (s.type == "guest" && !(s.raw.is_object() && s.raw.contains("screenOf"))) return false;
  return !focus || ViewSide::side(s) != "streamer";
}

bool focusIn(const json& ui) {
  if (!ui.is_object()) return false;
  auto it = ui.find("linkViews");
  return it != ui.end() && it->is_boolean() && !it->get<bool>();
}
}  // namespace

namespace ListedSources {
std::vector<Source> of(const Studio& studio, const json& ui) {
  bool focus = focusIn(ui);
  std::vector<Source> out;
  for (const auto& s : studio.sources)
    if (listed(s, focus)) out.push_back(s);
  return out;
}

int count(const Studio& studio, const json& ui) {
  bool focus = focusIn(ui);
  int n = 0;
  for (const auto& s : studio.sources) n += listed(s, focus) ? 1 : 0;
  return n;
}

std::vector<Source> of(const Studio& studio) { return of(studio, AppSettings::shared().value({"ui"})); }
int count(const Studio& studio) { return count(studio, AppSettings::shared().value({"ui"})); }
}  // namespace ListedSources
