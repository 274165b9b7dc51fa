// Name tags: a small lower third that belongs to a source and is drawn inside every visible
// layer that shows it, on every rendered scene (preview and program alike).
#include <QDateTime>
#include <cmath>

#include "Engine/Engine.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"

namespace {
constexpr double kTagMs = 450;
}

void Graphics::drawTags(CommandBuffer& cb, GpuTexture& target, const Scene* scene) {
  if (!scene || tags.empty()) return;
  GfxGPU* gpu = GfxGPU::shared();
  if (!gpu) return;
  double t = ms();
  std::vector<const ::Layer*> tagged;
  for (const auto& layer : scene->layers) {
    if (layer.hidden) continue;
    auto it = tags.find(layer.src);
    if (it != tags.end() && (it->second.on || t - it->second.t0 < kTagMs)) tagged.push_back(&layer);
  }
  if (tagged.empty()) return;
  std::unique_ptr<RenderPass> pass;
  double W = target.width(), H = target.height(), k = H / 1080, A = H * H * 16 / 9;
  QSize size(target.width(), target.height());
  for (const ::Layer* layer : tagged) {
    const G& g = tags[layer->src];
    double a = std::clamp((t - g.t0) / kTagMs, 0.0, 1.0), e = 1 - std::pow(1 - a, 3);
    double F = g.on ? e : 1 - e;
    if (F <= 0.001) continue;
    if (Dictionary::str(g.j, "name").empty() && Dictionary::str(g.j, "title").empty()) continue;
    double lx = layer->x * W, ly = layer->y * H, lw = layer->w * W, lh = layer->h * H;
    if (!std::isfinite(lx) || !std::isfinite(ly) || !(lw > 4) || !(lh > 4) || !std::isfinite(lw) || !std::isfinite(lh)) continue;
    double s = std::clamp(1.35 * std::sqrt(lw * lh / A), 0.5, 1.0) * k;
    double m = std::min(0.06 * lw, 90 * s), L = lw - 2 * m;
    double sw = std::ceil(std::min(L + 120 * s, 4096.0)), sh = std::ceil(320 * s);
    std::string design = Dictionary::str(g.j, "design");
    if (design.empty()) design = "classic";
    std::string logoPath = Dictionary::str(g.j, "logo");
    bool logoReady = logoPath.empty() || GImages::get(logoPath, 1024).has_value();
    std::string key = gfxFingerprint(g.j) + "|" + gfxDecimal(s) + "|" + gfxDecimal(L) + "|" + (logoReady ? "true" : "false");
    if (design == "newsroom") key += "|" + std::to_string(Num::toInt(std::floor(t / 50)).value_or(0));
    if (design == "bulletin") key += "|" + std::to_string(QDateTime::currentSecsSinceEpoch() / 60);
    std::string name = "tag:" + layer->src + ":" + layer->id + ":" + std::to_string(target.height());
    LowerPainter painter = gfxDrawLT;
    json d = g.j;
    const GpuTexture* tex = sprites.sprite(name, sw, sh, key, INFINITY, [painter, design, d, s, L](GCanvas& c) {
      if (painter) painter(c, design, d, 60 * s, 270 * s, s, L);
    });
    if (!tex) continue;
    double x = lx + m - 60 * s - 0.4 * lw * (1 - F), y = ly + lh - std::min(0.1 * lh, 110 * s) - 270 * s;
    if (!pass) pass = gpu->pass(cb, target, true);
    if (!pass) return;
    if (auto surf = sprites.surface(name)) surf->markRead(cb);
    SpriteU u;
    float dst[4] = {float(x), float(y), float(sw), float(sh)};
    std::copy(dst, dst + 4, u.dst);
    u.outSize[0] = float(W), u.outSize[1] = float(H);
    u.alpha = float(F);
    gpu->drawSprite(*pass, *tex, u, QRectF(lx, ly, lw, lh), size);
  }
}
