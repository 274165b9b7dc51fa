#pragma once
// The scene layouts made for the side panel: those of the layout catalogue whose key begins
// with "slide_sp_", in catalogue order (what the layout picker and the layout bar offer).
#include <vector>

#include "Model/Layouts/StudioLayout.h"

namespace SidePanelLayouts {
std::vector<StudioLayout> of(const std::vector<StudioLayout>& catalogue);
std::vector<StudioLayout> all();
}  // namespace SidePanelLayouts
