#pragma once
// A colour text ("#rgb" or "#rrggbb", spaces around allowed) as red, green, blue and the given
// alpha in 0..1; black with that alpha when the text is not one.
#include <array>
#include <string>

namespace HexColor {
std::array<float, 4> rgba(const std::string& text, float alpha);
}
