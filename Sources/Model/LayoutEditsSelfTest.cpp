// The `--layout-edits-test` check: an edit is recorded, applied to a rebuilt layout, kept off
// another source, survives the call stage's corner rounding, and is cleared again.
#include <charconv>

#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Model/Layer.h"
#include "Model/LayoutEdits.h"
#include "Model/Layouts/StudioLayers.h"
#include "Model/ShowHost.h"
#include "Model/Studio.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

using json = nlohmann::json;

namespace {
// Shortest decimal form, always with a fraction: 30 prints as 30.0.
std::string decimal(double v) {
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  std::string s(buf, end);
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

std::string numberAt(const json& layer, const char* key) { return decimal(Dictionary::num(layer, key)); }

// The call stage rounds the corners of the layers it lays out, leaving alone the background,
// layers the operator edited and layers inside a device frame.
Layer callStageCorners(const json& dict) {
  Layer l = Layer::fromJSON(dict);
  bool keep = l.id == "__bg" || Dictionary::boolean(dict, "edited") || !Dictionary::str(dict, "device").empty();
  if (!keep) l.radius = AppSettings::shared().uiBool("roundCorners", true) ? 16 : 0;
  return l;
}
}  // namespace

namespace LayoutEdits {

void install() {
  if (!Args::has("--layout-edits-test") || !DataRoot::isTest()) return;
  Dispatch::after(2.0, [] { selfTest(); });
}

void selfTest() {
  const auto& h = ShowStore::host();
  if (!h.engine || !h.engine() || !h.studio || !h.edit || h.studio().sources.size() < 2) {
    Log::line("layout edits: need two sources");
    return;
  }
  const Studio current = h.studio();
  const std::string a = current.sources[0].id, b = current.sources[1].id;
  std::vector<json> layers = studioLayers("angleright", {a, b}, false);
  // Sound-only sources take no slot, so both slots may not be filled.
  if (layers.size() < 2 || layers[1].value("src", "") != b) {
    Log::line("layout edits: need two sources");
    return;
  }
  layers[1]["reflect"] = 0.8;
  layers[1]["radius"] = 30;
  layers[1]["shadow"] = {{"a", 0.5}, {"blur", 20}, {"x", 0}, {"y", 10}};
  h.edit([&](Studio& s) { capture("angleright", {a, b}, layers, s); });

  json rebuilt = studioLayers("angleright", {a, b}, true)[1];
  Layer rounded = callStageCorners(rebuilt);
  Log::line("layout edits: rebuilt slot1 reflect=" + numberAt(rebuilt, "reflect") + " radius=" + numberAt(rebuilt, "radius") +
            " edited=" + (Dictionary::boolean(rebuilt, "edited") ? "true" : "false") +
            " · after corners radius=" + decimal(rounded.radius) + " shadow=" + (rounded.shadow ? "true" : "false"));

  json swapped = studioLayers("angleright", {b, a}, true)[1];
  Log::line("layout edits: slot1 with another source: reflect=" + numberAt(swapped, "reflect") +
            " (expected 0 unless both are people)");

  h.edit([&](Studio& s) { capture("angleright", {a, b}, studioLayers("angleright", {a, b}, false), s); });
  Log::line(std::string("layout edits: cleared=") + (edits(h.studio(), "angleright").empty() ? "true" : "false"));
}

}  // namespace LayoutEdits
