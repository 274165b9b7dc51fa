#include "Engine/Looks/LooksInstall.h"

#include "Engine/Cards/CamOff.h"
#include "Engine/Cards/CardTextures.h"
#include "Engine/Compositor.h"
#include "Engine/Effects/EffectsPass.h"
#include "Engine/Looks/LayerKeyTextures.h"
#include "Engine/Looks/LayerLook.h"

namespace {
// The source whose picture settings a layer shows: a camera shot takes its camera's look
// unless it has its own.
const Source* lookSource(const Compositor::LookInput& in) {
  const Source* spec = in.spec;
  if (!spec || spec->type != "shot" || Dictionary::boolean(spec->raw, "lookOwn")) return spec;
  auto it = in.specs.find(Dictionary::str(spec->raw, "of"));
  return it == in.specs.end() ? spec : &it->second;
}
}  // namespace

namespace LooksInstall {
void into(Compositor& comp) {
  Compositor* c = &comp;
  comp.setLayerLook = [c](LayerU& u, const Compositor::LookInput& in) {
    if (const Source* look = lookSource(in)) LayerLook::setLook(u, look->look);
    LayerLook::setKey(u, in.layer.key, in.sw, in.sh);
    LayerLook::setGrade(u, in.layer.raw);
    if (!in.spec) return Compositor::LayerTextures{};  // a card: no key textures
    KeyTextures t = LayerKeyTextures::fill(u, in.layer.src, in.layer.key);
    return Compositor::LayerTextures{t.mask, t.room, t.plate};
  };
  comp.prepareLayer = [c](const Layer& layer, const Source& spec, const GpuTexture& tex) {
    LayerKeyTextures::prepare(*c, layer.src, spec.name, tex, layer.key);
  };
  comp.drawFx = [c](const Compositor::FxInput& in) {
    float frame[4] = {float(in.g.bx), float(in.g.by), float(in.g.bw), float(in.g.bh)};
    FxInputs extra{in.textures.mask, in.textures.room, in.textures.plate, std::nullopt};
    if (in.frame) {
      FxInputs::Frame f{in.frame->tex};
      std::copy(in.frame->at, in.frame->at + 4, f.at);
      std::copy(in.frame->body, in.frame->body + 4, f.body);
      f.radius = in.frame->radius;
      extra.frame = f;
    }
    EffectsPass::draw(*c, in.layer, in.u, frame, in.tex, in.into, in.cb, extra);
  };
  comp.camOffCard = [c](const Layer& layer, const Source* spec, int W, int H) -> TexturePtr {
    auto it = c->camOff.find(layer.src);
    if (it == c->camOff.end() && spec && spec->type == "shot") it = c->camOff.find(Dictionary::str(spec->raw, "of"));
    if (it == c->camOff.end()) return nullptr;
    return CardTextures::camOff(*c, it->second, CardSize::of(layer.w, layer.h, W, H));
  };
  comp.waitCard = [c](const std::string& message, int w, int h) {
    return CardTextures::wait(*c, message, CardSize::of(w, h, 1, 1));
  };
}

void into(Engine& engine) { CamOff::install(engine); }
}  // namespace LooksInstall
