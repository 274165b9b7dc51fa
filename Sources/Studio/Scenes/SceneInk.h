#pragma once
// The colours of the scenes card and its tiles only: placeholder outlines and fills, the band
// behind the grid, the cards stacked behind a playlist tile, and the hover ring.
#include "Kit/Theme.h"

namespace SceneInk {
const Token& newLine();
const Token& ghostLine();
const Token& ghostName();
const Token& slotFill();
const Token& area();
const Token& stackBack();
const Token& stackMid();
const Token& stackLine();
const Token& playlist();
const Token& hoverRing();
}  // namespace SceneInk
