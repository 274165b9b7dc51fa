#include "Engine/Looks/LayerKeyTextures.h"

#include "Engine/Looks/CleanPlates.h"
#include "Engine/Looks/LayerLook.h"
#include "Engine/Looks/PersonMask.h"

namespace LayerKeyTextures {
void prepare(Compositor& comp, const std::string& src, const std::string& name, const GpuTexture& picture, const json& key) {
  LayerU u;
  LayerLook::setKey(u, key, picture.width(), picture.height());
  if (LayerLook::personMode(u) || LayerLook::onlyPeople(u)) PersonMask::shared().capture(src, name, comp, picture, key);
}

KeyTextures fill(LayerU& u, const std::string& src, const json& key) {
  KeyTextures out;
  bool person = LayerLook::personMode(u), people = LayerLook::onlyPeople(u);
  if (person || people) {
    out.mask = PersonMask::shared().mask(src, key);
    if (person && out.mask) {
      out.room = PersonMask::shared().room(src);
      if (out.room) u.room[0] = 1;
    }
    if (person && !out.mask) u.key0[3] = 0;
    if (people && !out.mask) u.key6[3] = 0;
  }
  if (LayerLook::keyed(u) && !person) {
    out.plate = CleanPlates::shared().plate(key);
    if (out.plate) u.key7[0] = 1;
  }
  return out;
}
}  // namespace LayerKeyTextures
