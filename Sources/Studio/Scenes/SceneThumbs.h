#pragma once
// Where the tiles get their pictures: a small live picture of a scene by id, filled in by the
// program (the engine renders it); empty without one, and the tile shows an empty well. Owners
// of the pictures call `changed` when new ones are ready so the tiles repaint.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace SceneThumbs {
std::function<QImage(const std::string& sceneId)>& source();
QImage image(const std::string& sceneId);
std::vector<std::function<void()>>& onChange();
void changed();
}  // namespace SceneThumbs
