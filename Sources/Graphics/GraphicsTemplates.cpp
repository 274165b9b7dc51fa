// Saved lower-third templates fired onto the lower-third target (the full-frame lower third,
// or one source's name tag).
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"

namespace {
bool sameText(const json& a, const json& b) {
  return Dictionary::str(a, "name") == Dictionary::str(b, "name") && Dictionary::str(a, "title") == Dictionary::str(b, "title");
}
}  // namespace

void Graphics::fireTemplate(long index) {
  if (!lowerTemplates.is_array() || index < 0 || index >= long(lowerTemplates.size())) return;
  const json& tpl = lowerTemplates[size_t(index)];
  if (!tpl.is_object()) return;
  bool full = ltTarget == "full";
  const G* target = full ? &lower : nullptr;
  if (!full)
    if (auto it = tags.find(ltTarget); it != tags.end()) target = &it->second;
  auto apply = [&](const json& d) { full ? setLower(d) : setTag(ltTarget, d); };
  if (target && target->on && sameText(target->j, tpl)) {
    apply({{"on", false}});
    return;
  }
  json update = tpl;
  update.erase("on");
  update["name"] = Dictionary::str(tpl, "name");
  update["title"] = Dictionary::str(tpl, "title");
  std::string colour = Dictionary::str(tpl, "color");
  update["color"] = !colour.empty() ? colour : target ? Dictionary::str(target->j, "color", "#2f6bff") : "#2f6bff";
  if (Dictionary::str(tpl, "design").empty()) update.erase("design");
  apply(update);
  apply({{"on", true}});
}
