#pragma once
// The sources card's and the rail's card look.
#include <optional>

#include "Kit/FlatView.h"

// Light appearance: a 1-point panel line and the card shadow; dark: no shadow, and a 1-point
// border in `darkBorder` when one is given. Tokens resolve while painting, so applying it once
// follows every later change of appearance.
void lightCard(FlatView* view, std::optional<Token> darkBorder = std::nullopt);
