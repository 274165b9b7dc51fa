#pragma once
// The graphics programs' GLSL 430 sources.
#include <string>

namespace GfxShaders {
std::string fullVertex();    // a full-target quad
std::string spriteVertex();  // a quad at SpriteU.dst
std::string unpremulFragment();
std::string spriteFragment();
std::string panelMaskFragment();
}  // namespace GfxShaders
