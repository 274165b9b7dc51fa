#pragma once
// Picks a chroma-key colour from the edges of a picture, where a green or blue screen shows
// beside the person, and a similarity wide enough for the screen's shading.
#include <QImage>
#include <optional>
#include <string>

namespace KeyAuto {
struct Pick {
  std::string color;  // "#rrggbb", lower case
  double sim = 0.2;   // 0.2 to 0.7
};
// Nothing for an empty picture or an edge too grey to be a screen.
std::optional<Pick> pick(const QImage& picture);
}  // namespace KeyAuto
