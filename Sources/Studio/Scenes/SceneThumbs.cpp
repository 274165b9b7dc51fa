#include "Studio/Scenes/SceneThumbs.h"

namespace SceneThumbs {
std::function<QImage(const std::string&)>& source() {
  static std::function<QImage(const std::string&)> fn;
  return fn;
}

QImage image(const std::string& sceneId) { return source() ? source()(sceneId) : QImage(); }

std::vector<std::function<void()>>& onChange() {
  static std::vector<std::function<void()>> list;
  return list;
}

void changed() {
  for (auto& fn : std::vector<std::function<void()>>(onChange()))
    if (fn) fn();
}
}  // namespace SceneThumbs
