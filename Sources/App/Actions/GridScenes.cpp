// The scenes numbered actions address, so scene n is the same scene on every surface.
#include "App/Actions/Actions.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"

namespace Actions {

std::vector<Scene> gridScenes(const Studio& studio, const std::string& callSceneId) {
  // The Streamer's call scene is kept off the grid unless the show asks to show it.
  bool showCall = Dictionary::boolean(studio.raw, "showStreamerScene");
  std::vector<Scene> out;
  for (const auto& s : studio.scenes) {
    if (s.parent) continue;
    if (!showCall && !callSceneId.empty() && s.id == callSceneId) continue;
    out.push_back(s);
  }
  return out;
}

std::vector<Scene> gridScenes() {
  const Studio* studio = switcher().studio ? switcher().studio() : nullptr;
  if (!studio) return {};
  json call = AppSettings::shared().value({"ui", "call"});
  return gridScenes(*studio, Dictionary::str(call, "sceneId"));
}

}  // namespace Actions
