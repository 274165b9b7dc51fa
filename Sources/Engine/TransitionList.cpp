#include "Engine/TransitionList.h"

namespace TransitionList {
const std::vector<TransitionKind>& all() {
  static const std::vector<TransitionKind> list = {
      {"fade", "Fade"},           {"slide", "Push left"},   {"slideright", "Push right"},   {"slideup", "Push up"},
      {"slidedown", "Push down"}, {"wipe", "Wipe right"},   {"wipeleft", "Wipe left"},      {"wipedown", "Wipe down"},
      {"wipeup", "Wipe up"},      {"circle", "Circle reveal"}, {"barn", "Open from centre"}, {"blinds", "Blinds"},
      {"zoomin", "Zoom in"},      {"zoomout", "Zoom out"},  {"dip", "Dip to black"},        {"dipwhite", "Dip to white"},
      {"flash", "Flash"},         {"stinger", "Stinger"},   {"cut", "Cut"},
  };
  return list;
}

int mixRow(const std::string& type) {
  if (type == "cut" || type == "stinger") return 0;
  const auto& list = all();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == type) return static_cast<int>(i);
  return 0;
}
}  // namespace TransitionList
