#pragma once
// The side panel's looks: accent colour, the small tag drawn above the text and the hint of the
// second-line field, shared by every side-panel painter and the pickers.
#include <string>
#include <vector>

struct SideTemplate {
  const char* id;
  const char* label;
  const char* accent;
  const char* tag;
  const char* sub;
};

namespace SideTemplates {
const std::vector<SideTemplate>& all();
// The row of `id`, the first ("scripture") for any other id.
const SideTemplate& of(const std::string& id);
}  // namespace SideTemplates
