#include "Model/Layouts/StudioLayers.h"

#include "Model/AudioFile.h"
#include "Model/JSONNumber.h"
#include "Model/Layer.h"
#include "Model/LayoutEdits.h"
#include "Model/Layouts/StudioLayouts.h"

using json = nlohmann::json;

std::vector<json> studioLayers(const std::string& key, const std::vector<std::string>& sources, bool edits, const Studio* studio) {
  const StudioLayout* layout = studioLayout(key);
  if (!layout) layout = studioLayout("solo");
  std::vector<std::string> pictures, sounds;
  for (const auto& id : sources) (!id.empty() && AudioFile::ids().count(id) ? sounds : pictures).push_back(id);

  std::vector<json> out;
  for (size_t i = 0; i < layout->rects.size(); ++i) {
    if (i >= pictures.size() || pictures[i].empty()) continue;
    const LayoutRect& r = layout->rects[i];
    json d = {{"src", pictures[i]}, {"x", jsonNumber(r[0])}, {"y", jsonNumber(r[1])}, {"w", jsonNumber(r[2])}, {"h", jsonNumber(r[3])}};
    if (layout->framed) {
      d["radius"] = 18;
      d["border"] = {{"w", 0}, {"color", "#ffffff"}};
    }
    if (i < layout->fits.size() && layout->fits[i]) d["fit"] = *layout->fits[i];
    if (i < layout->radii.size() && layout->radii[i] != 0) d["radius"] = jsonNumber(layout->radii[i]);
    if (i < layout->tilts.size() && layout->tilts[i] != 0) d["tilt"] = layout->tilts[i];
    if (i < layout->devices.size() && layout->devices[i]) {
      d["device"] = *layout->devices[i];
      d["guestPhone"] = true;
    }
    if (edits) LayoutEdits::apply(key, static_cast<int>(i), d, studio);
    out.push_back(studioLayerJSON(d));
  }
  for (const auto& id : sounds) out.push_back(studioLayerJSON({{"src", id}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}));
  return out;
}
