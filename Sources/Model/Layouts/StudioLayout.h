#pragma once
// A scene layout: named slots, each a rectangle in shares of the output frame (origin top
// left), with an optional per-slot look. Per-slot lists may be shorter than `slots`; an index
// past their end means "none".
#include <array>
#include <optional>
#include <string>
#include <vector>

using LayoutRect = std::array<double, 4>;  // x, y, w, h

struct StudioLayout {
  std::string key;
  int group = 1;  // picker group: the slot count for built-in layouts, 7 for templates
  std::string label;
  std::vector<std::string> slotNames;  // "slots" is a Qt keyword
  std::vector<LayoutRect> rects;
  bool framed = false;    // tiles inside a frame: rounded, bordered, on the frame background
  bool backdrop = false;  // tiles leave the scene background showing around them
  std::vector<std::optional<std::string>> fits;
  std::vector<double> radii;
  std::vector<double> tilts;
  std::vector<std::optional<std::string>> devices;
  bool custom = false;  // made from one of the user's templates
  std::string tplId;
};
