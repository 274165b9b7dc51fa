#pragma once
// Colour texts of layers, keys and cards ("#rgb" or "#rrggbb"): trimmed, one leading "#" dropped,
// three digits doubled; anything unreadable is black with the given alpha.
#include <array>
#include <string>

namespace LookColor {
std::array<float, 4> hex(const std::string& text, float alpha = 1.0f);
}  // namespace LookColor
