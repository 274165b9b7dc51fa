// The scene as drawn in this frame (playlist substitution, layout glides and leaving ghosts,
// side-panel reflow), and the one-time conversion of layers stored in the first crop form.
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/LayerGeom.h"
#include "Helpers/Num.h"
#include "Platform/Dispatch/Clock.h"

namespace {
double ease(double u) { return u < 0.5 ? 4 * u * u * u : 1 - std::pow(2 - 2 * u, 3) / 2; }

void scaleAboutCentre(Layer& l, double s) {
  l.x += (1 - s) * l.w / 2;
  l.y += (1 - s) * l.h / 2;
  l.w *= s;
  l.h *= s;
}

double lerp(double a, double b, double e) { return a + (b - a) * e; }
}  // namespace

std::optional<Scene> Engine::frameScene(const std::string& sceneId) {
  auto found = drawable(sceneId);
  if (!found) return std::nullopt;
  Scene scene = std::move(*found);
  auto anim = anims.find(scene.id);
  if (anim != anims.end()) {
    double now = frameTime;
    for (auto& l : scene.layers) {
      auto la = anim->second.layers.find(l.id);
      if (la == anim->second.layers.end()) continue;
      double u = (now - la->second.t0) / 0.65;
      if (u >= 1) continue;
      double e = ease(std::max(u, 0.0));
      if (!la->second.from) {
        scaleAboutCentre(l, 0.94 + 0.06 * e);
        l.opacity *= e;
      } else {
        const Frame& f = *la->second.from;
        l.x = lerp(f.x, l.x, e), l.y = lerp(f.y, l.y, e), l.w = lerp(f.w, l.w, e), l.h = lerp(f.h, l.h, e);
        l.radius = lerp(f.radius, l.radius, e), l.tilt = lerp(f.tilt, l.tilt, e);
      }
    }
    std::vector<Layer> ghosts;
    for (const auto& g : anim->second.ghosts) {
      double u = (now - g.t0) / 0.52;
      if (u >= 1) continue;
      double e = ease(std::max(u, 0.0));
      Layer l = g.layer;
      scaleAboutCentre(l, 1 - 0.03 * e);
      l.opacity *= 1 - e;
      ghosts.push_back(l);
    }
    size_t at = 0;
    while (at < scene.layers.size() && scene.layers[at].id == Scene::bgLayerId) ++at;
    scene.layers.insert(scene.layers.begin() + static_cast<long>(at), ghosts.begin(), ghosts.end());
  }
  auto& reflow = EngineLinks::shared().sideReflow;
  if (reflow && (sceneId == programId || (trans && sceneId == previewId))) {
    double r0 = Clock::shared().now();
    scene = reflow(scene);
    stageStat.reflow = std::max(stageStat.reflow, (Clock::shared().now() - r0) * 1000);
  }
  return scene;
}

// "cv" = 1 in a layer's extra keys (a number or a text that reads as one): its crop is still in
// the first form and waits for its picture to be migrated.
bool Engine::cropV1(const Layer& layer) {
  auto it = layer.raw.find("cv");
  if (it == layer.raw.end()) return false;
  if (it->is_number()) return it->get<double>() == 1;
  if (it->is_string()) return Num::parse(it->get<std::string>()) == 1.0;
  return false;
}

void Engine::noteCropV1() {
  cropV2Pending = false;
  for (const auto& scene : studio.scenes)
    for (const auto& layer : scene.layers)
      if (cropV1(layer)) cropV2Pending = true;
}

void Engine::cropV2() {
  if (studio.scenes.empty()) {
    cropV2Pending = false;
    return;
  }
  bool waiting = false, touched = false;
  double W = comp->W, H = comp->H;
  for (auto& scene : studio.scenes) {
    for (auto& layer : scene.layers) {
      if (!cropV1(layer)) continue;
      auto pic = picture(layer.src);
      TexturePtr tex = pic ? pic->texture() : nullptr;
      if (!tex) {
        waiting = true;
        continue;
      }
      auto sp = specs.find(layer.src);
      const Source* spec = sp == specs.end() ? nullptr : &sp->second;
      Layer probe = layer;
      probe.zoom = 1, probe.panx = 0, probe.pany = 0, probe.crop = {}, probe.ptz.reset();
      auto g = layerGeom(probe, spec, W, H, tex->width(), tex->height());
      const Crop c = layer.crop;
      double wv = 1 - c.l - c.r, hv = 1 - c.t - c.b;
      if (g && wv > 0.02 && hv > 0.02 && layer.zoom == 1 && layer.panx == 0 && layer.pany == 0) {
        std::string fit = layer.fit;
        if (fit == "cover" && spec && spec->type == "overlay") fit = "contain";
        double A = W * layer.w, B = H * layer.h;
        double sx = A / (g->cw * wv), sy = B / (g->ch * hv);
        double zoom;
        if (fit == "contain") {
          zoom = std::min({1 / wv, 1 / hv, std::min(sx, sy) * g->cw / g->dw});
        } else if (fit == "stretch") {
          zoom = std::max(1 / wv, 1 / hv);
        } else {
          zoom = std::max(sx, sy) * g->cw / g->dw;
        }
        layer.zoom = zoom;
        layer.panx = zoom * 0.5 * (c.r - c.l) * g->dw / g->bw;
        layer.pany = zoom * 0.5 * (c.b - c.t) * g->dh / g->bh;
        if (fit != "contain") layer.crop = {};
      }
      layer.raw["cv"] = 2;
      layer.raw["zoom"] = layer.zoom;
      layer.raw["panx"] = layer.panx;
      layer.raw["pany"] = layer.pany;
      layer.raw["crop"] = {{"l", layer.crop.l}, {"t", layer.crop.t}, {"r", layer.crop.r}, {"b", layer.crop.b}};
      touched = true;
    }
  }
  cropV2Pending = waiting;
  if (touched) callStudioChange();
}
