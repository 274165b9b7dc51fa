// Once per engine frame: one render pass on the program texture, only when something is on air
// or still fading, with every layer in its fixed order. This file draws the overlay slots and
// the lower third itself; the other layers fill their slots in `layers`.
#include <QDateTime>
#include <cmath>

#include "Engine/Engine.h"
#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GColor.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"

namespace {
constexpr double kLowerMs = 450;

// Cubic ease in and out.
double easeInOut(double t) { return t >= 1 ? 1 : t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2; }

// A number from a layer dictionary that must be finite to be drawn with.
double finite(const json& d, const char* key, double def) {
  double v = Dictionary::num(d, key, def);
  return std::isfinite(v) ? v : def;
}
}  // namespace

double Graphics::lowerVisibility(const G& g, double now) {
  double t = (now - g.t0) / kLowerMs;
  double c = t < 0 ? 1 : std::pow(1 - std::min(t, 1.0), 3);
  return g.on ? 1 - c : c;
}

bool Graphics::extrasActive(double now) const {
  if (replayPlaying && replayPlaying()) return true;
  if (!cap.lines.empty() && cap.style && Dictionary::boolean(*cap.style, "show") && now - cap.lines.back().second < 6600) return true;
  if (viewerBadge.first && viewerBadge.second) return true;
  return comment.on || now - comment.t0 < 300;
}

bool Graphics::needsPass(double now) const {
  if (stinger->playing()) return true;
  for (const auto& [id, s] : overlays) {
    if (!s.on) continue;
    if (cardHidden && cardHidden(Dictionary::str(s.layer, "src"))) continue;
    return true;
  }
  if (lower.on || now - lower.t0 < 450) return true;
  if (banner.on || now - banner.t0 < 400) return true;
  if (ticker.on || now - ticker.t0 < 400) return true;
  if (logo.on || now - logo.t0 < 500) return true;
  if (extrasActive(now)) return true;
  return sideActive && sideActive(now);
}

void Graphics::draw(CommandBuffer& cb, GpuTexture& target) {
  GfxGPU* gpu = GfxGPU::shared();
  Engine* e = engine();
  if (!gpu || !e) return;
  double now = ms();
  double W = target.width(), H = target.height();
  if (!needsPass(now)) return;
  if (sideActive && sideActive(now)) sidePush(cb, target, *gpu, now);
  auto pass = gpu->pass(cb, target, true);
  if (!pass) return;
  drawAll(Frame{*pass, cb, *gpu, *e, target, now, W, H, H / 1080});
}

void Graphics::drawAll(const Frame& f) {
  for (size_t i = 0; i < kLayers; ++i) {
    if (Layer(i) == Layer::overlaySlots) drawSlots(f);
    else if (Layer(i) == Layer::lowerThird) drawLower(f);
    else if (layers[i]) layers[i](f);
  }
}

void Graphics::drawSlots(const Frame& f) {
  QSize target(int(f.W), int(f.H));
  for (auto it = overlays.begin(); it != overlays.end();) {
    const auto& [id, s] = *it;
    double t = (f.now - s.t0) / kSlotMs, e = easeInOut(t), a;
    std::string src = Dictionary::str(s.layer, "src");
    if (s.on) {
      if (cardHidden && cardHidden(src)) {
        ++it;
        continue;
      }
      a = e;
    } else {
      if (t >= 1) {
        it = overlays.erase(it);
        continue;
      }
      a = 1 - e;
    }
    ++it;
    PicturePtr pic = f.engine.picture(src);
    TexturePtr tex = pic ? pic->texture() : nullptr;
    if (!tex) continue;
    double x = finite(s.layer, "x", 0) * f.W, y = finite(s.layer, "y", 0) * f.H;
    double bw = finite(s.layer, "w", 1) * f.W, bh = finite(s.layer, "h", 1) * f.H;
    double tw = tex->width(), th = tex->height();
    std::string fit = Dictionary::str(s.layer, "fit");
    double dw = bw, dh = bh;
    if (fit != "stretch") {
      auto spec = f.engine.spec(src);
      bool cover = fit == "cover" && !(spec && spec->type == "overlay");
      double k = cover ? std::max(bw / tw, bh / th) : std::min(bw / tw, bh / th);
      if (k != 0 && std::isfinite(k)) dw = tw * k, dh = th * k;
    }
    double alpha = a * finite(s.layer, "opacity", 1);
    if (!(alpha > 0.001)) continue;
    SpriteU u;
    float dst[4] = {float(x + (bw - dw) / 2), float(y + (bh - dh) / 2), float(dw), float(dh)};
    std::copy(dst, dst + 4, u.dst);
    u.outSize[0] = float(f.W), u.outSize[1] = float(f.H);
    u.alpha = float(alpha);
    u.straight = 1;
    json key = Dictionary::obj(s.layer, "key");
    if (Dictionary::boolean(key, "on")) {
      GColor c = gfxColor(Dictionary::str(key, "color", "#00ff00"));
      float k[4] = {float(c.r), float(c.g), float(c.b), 1};
      float p[4] = {float(finite(key, "sim", 0.4)), float(finite(key, "smooth", 0.08)), float(finite(key, "spill", 0.1)), 0};
      std::copy(k, k + 4, u.key);
      std::copy(p, p + 4, u.keyP);
    }
    f.gpu.drawSprite(f.pass, *tex, u, QRectF(x, y, bw, bh), target);
  }
}

std::optional<Graphics::LowerBox> Graphics::lowerBox(double now, double W, double H) const {
  double bottom = inset ? inset(now, H / 1080) : 0;
  double avail = H - bottom;
  if (!(W > 4) || !(avail > 4) || !std::isfinite(W) || !std::isfinite(avail)) return std::nullopt;
  double s = std::sqrt((W * avail) / (H * H * 16 / 9)) * 1.35;
  double k = s >= 1 ? 1 : std::max(s, 0.5);
  double L = H / 1080 * k;
  double margin = std::min(0.06 * W, 90 * L);
  double bw = W - 2 * margin;
  double sw = std::ceil(std::min(bw + 120 * L, 4096.0)), sh = std::ceil(320 * L);
  double v = lowerVisibility(lower, now);
  return LowerBox{L, margin, bw, sw, sh, margin - 60 * L - (1 - v) * 0.4 * W, avail - std::min(0.1 * avail, 110 * L) - 270 * L, avail};
}

void Graphics::drawLower(const Frame& f) {
  double v = lowerVisibility(lower, f.now);
  if (!(v > 0.001)) return;
  if (Dictionary::str(lower.j, "name").empty() && Dictionary::str(lower.j, "title").empty()) return;
  auto box = lowerBox(f.now, f.W, f.H);
  if (!box) return;
  std::string design = Dictionary::str(lower.j, "design");
  if (design.empty()) design = "classic";
  std::string logoPath = Dictionary::str(lower.j, "logo");
  bool logoReady = logoPath.empty() || GImages::get(logoPath, 1024).has_value();
  std::string key = gfxFingerprint(lower.j) + "|" + gfxDecimal(box->L) + "|" + gfxDecimal(box->bw) + "|" + (logoReady ? "true" : "false");
  if (design == "newsroom") key += "|" + std::to_string(Num::toInt(std::floor(f.now / 50)).value_or(0));
  if (design == "bulletin") key += "|" + std::to_string(QDateTime::currentSecsSinceEpoch() / 60);
  LowerPainter painter = gfxDrawLT;
  json d = lower.j;
  double L = box->L, bw = box->bw;
  const GpuTexture* tex = sprites.sprite("lower", box->spriteW, box->spriteH, key, INFINITY, [painter, design, d, L, bw](GCanvas& c) {
    if (painter) painter(c, design, d, 60 * L, 270 * L, L, bw);
  });
  if (!tex) return;
  if (auto surf = sprites.surface("lower")) surf->markRead(f.cb);
  SpriteU u;
  float dst[4] = {float(box->x), float(box->y), float(box->spriteW), float(box->spriteH)};
  std::copy(dst, dst + 4, u.dst);
  u.outSize[0] = float(f.W), u.outSize[1] = float(f.H);
  u.alpha = float(v);
  f.gpu.drawSprite(f.pass, *tex, u, QRectF(0, 0, f.W, box->avail), QSize(int(f.W), int(f.H)));
}
