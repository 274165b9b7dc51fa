#pragma once
// The flat look for a plain widget that is not a FlatView: a background and a border from tokens,
// resolved for the widget's window each time it paints, so the look follows the appearance. The
// look is painted under the widget's own drawing and its children.
#include <optional>

#include "Kit/Theme.h"

class QWidget;

// Gives `view` the look; an argument left out keeps what an earlier call set (the border width
// starts at 0, so a border shows once a width is given).
void gfxLayerLook(QWidget* view, std::optional<Token> border = std::nullopt, std::optional<double> width = std::nullopt,
                  std::optional<Token> background = std::nullopt);
