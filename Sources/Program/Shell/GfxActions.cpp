#include "Program/Shell/GfxActions.h"

#include <string>

#include "App/Actions/Actions.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"

namespace GfxActions {
namespace {
// Shows or takes off one graphic; `needs` is the key that must hold text before it can show.
void toggle(const std::string& kind, const char* needs, const char* refusal) {
  Graphics& g = Graphics::shared();
  Graphics::G& gfx = kind == "banner" ? g.banner : kind == "ticker" ? g.ticker : g.logo;
  if (!gfx.on && Text::trim(Dictionary::str(gfx.j, needs)).empty()) {
    if (g.toast) g.toast(refusal, "guess");
    return;
  }
  g.setGfx(kind, {{"on", !gfx.on}});
}

void toggleLower() {
  Graphics& g = Graphics::shared();
  g.setLower({{"on", !g.lower.on}});
}

// The saved template at `index` on air, or off when it is the one showing.
void fireTemplate(size_t index) {
  Graphics& g = Graphics::shared();
  if (!g.lowerTemplates.is_array() || index >= g.lowerTemplates.size() || !g.lowerTemplates[index].is_object()) return;
  json t = g.lowerTemplates[index];
  bool showing = g.lower.on && Dictionary::str(g.lower.j, "name") == Dictionary::str(t, "name") &&
                 Dictionary::str(g.lower.j, "title") == Dictionary::str(t, "title");
  if (showing) return g.setLower({{"on", false}});
  json d = json::object();
  for (const char* key : {"name", "title", "color", "design"})
    if (t.contains(key)) d[key] = t[key];
  d["on"] = true;
  g.setLower(d);
}
}  // namespace

void install() {
  Actions::registerDefault("lower", toggleLower);
  Actions::registerDefault("gfx:lower", toggleLower);
  Actions::registerDefault("gfx:banner", [] { toggle("banner", "text", "Type the banner text first"); });
  Actions::registerDefault("gfx:marquee", [] { toggle("ticker", "text", "Type a message first"); });
  Actions::registerDefault("gfx:logo", [] { toggle("logo", "path", "Choose an image first"); });
  for (size_t n = 1; n <= 9; ++n) Actions::registerDefault("template:" + std::to_string(n), [n] { fireTemplate(n - 1); });
}
}  // namespace GfxActions
