#include "Graphics/Side/SidePanelLayouts.h"

#include "Model/Layouts/StudioLayouts.h"

namespace SidePanelLayouts {
std::vector<StudioLayout> of(const std::vector<StudioLayout>& catalogue) {
  std::vector<StudioLayout> out;
  for (const auto& l : catalogue)
    if (l.key.rfind("slide_sp_", 0) == 0) out.push_back(l);
  return out;
}

std::vector<StudioLayout> all() { return of(studioLayoutList()); }
}  // namespace SidePanelLayouts
