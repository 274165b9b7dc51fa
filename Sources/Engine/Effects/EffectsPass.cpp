#include "Engine/Effects/EffectsPass.h"

#include <algorithm>
#include <cmath>

#include "Engine/Compositor.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/RenderPass.h"

namespace EffectsPass {
namespace {
void layerPass(Compositor& comp, CommandBuffer& cb, GpuTexture& target, RenderPass::Load load, const LayerU& u,
               const GpuTexture& tex, const FxInputs& in) {
  static const float clear[4] = {0, 0, 0, 0};
  RenderPass pass(cb, target, load, clear);
  if (!pass.valid()) return;
  pass.setPipeline(*comp.pipeline("layer"));
  pass.setUniforms(&u, sizeof u);
  pass.setTexture(0, &tex);
  pass.setTexture(1, in.mask ? in.mask.get() : &tex);
  pass.setTexture(2, in.room ? in.room.get() : &tex);
  pass.setTexture(3, in.plate ? in.plate.get() : &tex);
  pass.drawStrip();
}

// The device picture laid over the layer sheet at its canvas rectangle, plain.
void framePass(Compositor& comp, CommandBuffer& cb, GpuTexture& sheet, const FxInputs::Frame& f, int W, int H) {
  LayerU u;
  float x = f.at[0], y = f.at[1], w = f.at[2], h = f.at[3];
  float vis[4] = {x, y, x + w, y + h}, rect[4] = {x, y, w, h};
  std::copy(vis, vis + 4, u.vis);
  std::copy(rect, rect + 4, u.d);
  std::copy(rect, rect + 4, u.frame);
  u.outSize[0] = float(W), u.outSize[1] = float(H);
  u.borderColor[0] = u.borderColor[1] = u.borderColor[2] = u.borderColor[3] = 0;
  std::fill(u.grade2, u.grade2 + 4, 0.0f);
  std::fill(u.grade3, u.grade3 + 4, 0.0f);
  FxInputs all{f.tex, f.tex, f.tex, std::nullopt};
  layerPass(comp, cb, sheet, RenderPass::Load::Keep, u, *f.tex, all);
}
}  // namespace

bool wanted(const Layer& l) { return l.reflect > 0 || l.blur > 0 || std::fabs(l.tilt) > 0.002 || l.shadow.has_value(); }

double ripplePhase(double seconds) {
  double phase = std::fmod(seconds * 1000.0 / 650.0, M_PI);
  return std::isfinite(phase) && phase >= 0 ? phase : 0.0;
}

double reflectionHeight(double reflectLen, double pictureHeight) {
  double len = reflectLen > 0 ? std::min(reflectLen, 1.0) : 0.75;
  return std::max(2.0, std::round(len * pictureHeight));
}

TexturePtr blur(Compositor& comp, const GpuTexture& source, double sigma, const std::vector<TexturePtr>& sheets,
                CommandBuffer& cb, int i) {
  float s = float(std::max(0.5 * sigma, 0.5));  // half-size texels
  static const float clear[4] = {0, 0, 0, 0};
  for (int pass = 0; pass < 2; ++pass) {
    GpuTexture& target = *sheets[size_t(i + pass)];
    const GpuTexture& from = pass == 0 ? source : *sheets[size_t(i)];
    RenderPass rp(cb, target, RenderPass::Load::Clear, clear);
    if (!rp.valid()) continue;
    BlurU u;
    u.step[0] = pass == 0 ? 1.0f / float(target.width()) : 0;
    u.step[1] = pass == 0 ? 0 : 1.0f / float(target.height());
    u.sigma = s;
    rp.setPipeline(*comp.pipeline("blur"));
    rp.setUniforms(&u, sizeof u);
    rp.setTexture(0, &from);
    rp.drawStrip();
  }
  return sheets[size_t(i + 1)];
}

void draw(Compositor& comp, const Layer& layer, const LayerU& u, const float frame[4], const GpuTexture& tex,
          GpuTexture& into, CommandBuffer& cb, const FxInputs& in) {
  int W = into.width(), H = into.height();
  auto sheets = comp.sheets(W, H);
  if (sheets.size() < 6) return;  // no memory for the sheets: the layer is left out this frame
  float k = float(H) / 1080.0f;
  static const float clear[4] = {0, 0, 0, 0};

  LayerU flat = u;
  flat.rot = 0;
  if (layer.blur > 0) flat.mode = 1;
  layerPass(comp, cb, *sheets[0], RenderPass::Load::Clear, flat, tex, in);

  TexturePtr sheet = sheets[0], spare = sheets[1];
  if (layer.blur > 0) {
    TexturePtr blurred = blur(comp, *sheets[0], layer.blur * k, sheets, cb, 2);
    {
      RenderPass rp(cb, *sheets[1], RenderPass::Load::Clear, clear);
      if (rp.valid()) {
        rp.setPipeline(*comp.pipeline("clipblur"));
        rp.setTexture(0, sheets[0].get());
        rp.setTexture(1, blurred.get());
        rp.drawStrip();
      }
    }
    if (u.borderW > 0) {
      LayerU border = u;
      border.rot = 0;
      border.mode = 2;
      layerPass(comp, cb, *sheets[1], RenderPass::Load::Keep, border, tex, in);
    }
    sheet = sheets[1], spare = sheets[0];
  }
  if (in.frame && in.frame->tex) framePass(comp, cb, *sheet, *in.frame, W, H);

  bool tilted = std::fabs(layer.tilt) > 0.002;
  float box[4] = {frame[0], frame[1], frame[2], frame[3]};
  TexturePtr current = sheet;
  if (tilted) {
    TiltU t;
    float radius = k * float(layer.radius);
    if (in.frame) std::copy(in.frame->body, in.frame->body + 4, box), radius = in.frame->radius;
    std::copy(box, box + 4, t.box);
    t.outSize[0] = float(W), t.outSize[1] = float(H);
    t.tilt = float(layer.tilt), t.k = k, t.opacity = float(layer.opacity), t.pad[0] = radius;
    RenderPass rp(cb, *spare, RenderPass::Load::Clear, clear);
    if (rp.valid()) {
      rp.setPipeline(*comp.pipeline("tilt"));
      rp.setUniforms(&t, sizeof t);
      rp.setTexture(0, sheet.get());
      rp.drawStrip();
    }
    current = spare;
  }
  TexturePtr soft = layer.shadow && layer.shadow->blur > 0 ? blur(comp, *current, layer.shadow->blur * k * 0.5, sheets, cb, 2)
                                                           : current;
  TexturePtr rsoft = layer.reflect > 0 && layer.ripple > 0 ? blur(comp, *current, k * (0.8 + 1.6 * layer.ripple), sheets, cb, 4)
                                                           : current;
  FxU fx;
  std::copy(box, box + 4, fx.R);
  fx.outSize[0] = float(W), fx.outSize[1] = float(H);
  fx.rot = float(layer.rot), fx.k = k;
  if (layer.shadow) {
    fx.shadow[0] = float(std::min(layer.shadow->a, 1.0));
    fx.shadow[1] = k * float(layer.shadow->x), fx.shadow[2] = k * float(layer.shadow->y), fx.shadow[3] = 1;
  }
  fx.refl[0] = float(layer.reflect);
  fx.refl[1] = float(reflectionHeight(layer.reflectLen, box[3]));
  fx.refl[2] = float(14 * layer.ripple * k);
  fx.refl[3] = float(ripplePhase(Clock::shared().now()));
  fx.tilt[0] = tilted ? float(layer.tilt) : 0;
  RenderPass rp(cb, into, RenderPass::Load::Keep);
  if (!rp.valid()) return;
  rp.setPipeline(*comp.pipeline("fx"));
  rp.setUniforms(&fx, sizeof fx);
  rp.setTexture(0, current.get());
  rp.setTexture(1, soft.get());
  rp.setTexture(2, rsoft.get());
  rp.drawStrip();
}
}  // namespace EffectsPass
