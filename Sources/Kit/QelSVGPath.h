#pragma once
// Reads SVG path data (M L H V C S Q T A Z, absolute and relative, implicit repeats) into a
// painter path. Reading stops at the first malformed or non-finite number; what was read stays.
#include <QPainterPath>
#include <string_view>
#include <vector>

namespace QelSVGPath {
void add(std::string_view data, QPainterPath& path);
// The numbers of a list such as "1,2 3-4", up to the first thing that is not a number.
std::vector<double> numbers(std::string_view text);
}  // namespace QelSVGPath
