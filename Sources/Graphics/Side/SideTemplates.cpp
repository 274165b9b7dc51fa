#include "Graphics/Side/SideTemplates.h"

namespace SideTemplates {
const std::vector<SideTemplate>& all() {
  static const std::vector<SideTemplate> list = {
      {"scripture", "Scripture", "#d4b26a", "", "Reference (e.g. John 3:16 \u00b7 KJV)"},
      {"offering", "Offering", "#3ecf8e", "GIVING", "How to give (link, account, text-to-give)"},
      {"announce", "Announcement", "#5b9bff", "ANNOUNCEMENT", "Details (date, time, place)"},
      {"quote", "Quote", "#f5b83d", "", "Who said it"},
      {"prayer", "Prayer", "#c792ea", "LET\u2019S PRAY", "Second line (optional)"},
      {"highlight", "Highlight", "#f5b83d", "HIGHLIGHT", "Second line (optional)"},
      {"plain", "Plain", "#ffffff", "", "Second line (optional)"},
  };
  return list;
}

const SideTemplate& of(const std::string& id) {
  for (const auto& t : all())
    if (id == t.id) return t;
  return all().front();
}
}  // namespace SideTemplates
