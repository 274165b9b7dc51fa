#include "Studio/Scenes/SceneThumbs.h"

#include "Engine/Engine.h"
#include "Studio/Thumbs/ThumbView.h"

namespace SceneThumbs {
Maker& maker() {
  static Maker m;
  return m;
}

QWidget* make(const std::string& sceneId, double radius, QWidget* parent) {
  QWidget* view = nullptr;
  if (auto& m = maker()) view = m(sceneId, radius, parent);
  else if (Engine::shared()) view = new ThumbView(ThumbContent::scene(sceneId), radius, parent);
  // The tile takes every click and drag, over its picture too.
  if (view) view->setAttribute(Qt::WA_TransparentForMouseEvents);
  return view;
}
}  // namespace SceneThumbs
