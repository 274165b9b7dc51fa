#pragma once
// Where the tiles get their live pictures: a view made for a scene id, by `maker` when one is set
// and otherwise the shared ThumbView, so the one ThumbHub draws every live picture. Without an
// engine there is none and the tile shows an empty well.
#include <QWidget>
#include <functional>
#include <string>

namespace SceneThumbs {
using Maker = std::function<QWidget*(const std::string& sceneId, double radius, QWidget* parent)>;
Maker& maker();
QWidget* make(const std::string& sceneId, double radius, QWidget* parent);
}  // namespace SceneThumbs
