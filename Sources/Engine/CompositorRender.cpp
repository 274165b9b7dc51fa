// The scene render pass: background, then every layer as its picture, a camera-off card or a
// wait card. One render pass for the whole scene, interrupted only around layers that take
// the effects path.
#include <algorithm>
#include <cmath>

#include "Engine/Compositor.h"
#include "Engine/Cards/CardTextures.h"
#include "Engine/Looks/DeviceFrame.h"
#include "Engine/HexColor.h"
#include "Engine/LayerGeom.h"
#include "Engine/Lookahead.h"
#include "Helpers/Dictionary.h"
#include "Model/AudioFile.h"
#include "Platform/Gpu/RenderPass.h"

// The state of one render: the open pass (reopened after an effects layer) and its inputs.
class Compositor::Pass {
 public:
  Pass(CommandBuffer& cb, GpuTexture& into, const std::map<std::string, Source>& specs)
      : cb(cb), into(into), specs(specs), W(into.width()), H(into.height()), k(into.height() / 1080.0) {}
  void open(RenderPass::Load load) {
    pass.reset();
    pass = std::make_unique<RenderPass>(cb, into, load);
  }
  const Source* spec(const std::string& id) const {
    auto it = specs.find(id);
    return it == specs.end() ? nullptr : &it->second;
  }
  CommandBuffer& cb;
  GpuTexture& into;
  const std::map<std::string, Source>& specs;
  const int W, H;
  const double k;
  std::unique_ptr<RenderPass> pass;
};

namespace {
bool hasEffects(const Layer& l) { return std::abs(l.tilt) > 0.002 || l.blur > 0 || l.reflect > 0 || l.shadow.has_value(); }

void set4(float* d, double a, double b, double c, double e) {
  d[0] = static_cast<float>(a), d[1] = static_cast<float>(b), d[2] = static_cast<float>(c), d[3] = static_cast<float>(e);
}

// Keeps the first sentence of a wait-card message, with its mark.
std::string firstSentence(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if ((text[i] == '.' || text[i] == '!' || text[i] == '?') && std::isspace(static_cast<unsigned char>(text[i + 1])))
      return text.substr(0, i + 1);
  return text;
}
}  // namespace

void Compositor::gradient(RenderPass& pass, int W, int H, const std::string& from, const std::optional<std::string>& to, float alpha) {
  BgU u;
  auto f = HexColor::rgba(from, alpha), t = HexColor::rgba(to.value_or(from), alpha);
  std::copy(f.begin(), f.end(), u.from);
  std::copy(t.begin(), t.end(), u.to);
  u.outSize[0] = static_cast<float>(W), u.outSize[1] = static_cast<float>(H);
  pass.setPipeline(*pipeline("bg"));
  pass.setUniforms(&u, sizeof u);
  pass.drawStrip();
}

void Compositor::drawCard(RenderPass& pass, int W, int H, const GpuTexture& tex, double x, double y, double w, double h, double opacity,
                          double radius) {
  LayerU u;
  set4(u.vis, x, y, x + w, y + h);
  set4(u.d, x, y, w, h);
  set4(u.frame, x, y, w, h);
  set4(u.c, 0, 0, 1, 1);
  u.outSize[0] = static_cast<float>(W), u.outSize[1] = static_cast<float>(H);
  u.opacity = static_cast<float>(opacity);
  u.radius = static_cast<float>(radius);
  pass.setPipeline(*layerPipeline(u));
  pass.setUniforms(&u, sizeof u);
  for (int i = 0; i < 4; ++i) pass.setTexture(i, &tex);
  pass.drawStrip();
}

void Compositor::drawLayer(Pass& ps, const Layer& original, const GpuTexture& tex, bool card, const FxFrame* frame, bool opaque) {
  double sw = tex.width(), sh = tex.height();
  const Source* spec = card ? nullptr : ps.spec(original.src);
  Layer layer = original;
  if (spec && spec->raw.contains("shotFx") && spec->raw["shotFx"].is_object()) layer = withShotFx(layer, spec->raw["shotFx"]);
  auto g = layerGeom(layer, spec, ps.W, ps.H, sw, sh);
  if (!g) return;
  double x0 = std::max(g->bx, g->dx), y0 = std::max(g->by, g->dy);
  double x1 = std::min(g->bx + g->bw, g->dx + g->dw), y1 = std::min(g->by + g->bh, g->dy + g->dh);
  if (x1 - x0 < 1 || y1 - y0 < 1) return;
  LayerU u;
  set4(u.vis, x0, y0, x1, y1);
  set4(u.d, g->dx, g->dy, g->dw, g->dh);
  set4(u.c, g->cx / sw, g->cy / sh, g->cw / sw, g->ch / sh);
  set4(u.frame, g->bx, g->by, g->bw, g->bh);
  u.outSize[0] = static_cast<float>(ps.W), u.outSize[1] = static_cast<float>(ps.H);
  u.opacity = static_cast<float>(layer.opacity);
  u.radius = static_cast<float>(layer.radius * ps.k);
  u.rot = static_cast<float>(layer.rot);
  u.flip = layer.flipH ? 1.0f : 0.0f;
  u.borderW = static_cast<float>(layer.borderW * ps.k);
  auto bc = HexColor::rgba(layer.borderColor, 1);
  std::copy(bc.begin(), bc.end(), u.borderColor);
  LayerTextures extra;
  if (setLayerLook) extra = setLayerLook(u, LookInput{layer, spec, ps.specs, static_cast<int>(sw), static_cast<int>(sh), tex});
  u.key7[1] = smoothUpscale && g->dw > 1.05 * g->cw ? 1.0f : 0.0f;
  if (hasEffects(layer) && drawFx) {
    ps.pass->end();
    drawFx(FxInput{layer, u, *g, tex, ps.into, ps.cb, extra, frame});
    ps.open(RenderPass::Load::Keep);
    return;
  }
  const GpuPipeline* pso = layerPipeline(u);
  if (opaque && pso == pipeline("layer.plain")) pso = pipeline("layer.fast.opaque");
  if (opaque && pso == pipeline("layer.bicubic")) pso = pipeline("layer.bicubic.opaque");
  ps.pass->setPipeline(*pso);
  ps.pass->setUniforms(&u, sizeof u);
  ps.pass->setTexture(0, &tex);
  ps.pass->setTexture(1, extra.mask ? extra.mask.get() : &tex);
  ps.pass->setTexture(2, extra.room ? extra.room.get() : &tex);
  ps.pass->setTexture(3, extra.plate ? extra.plate.get() : &tex);
  ps.pass->drawStrip();
}

// What each layer draws this frame, decided before the pass opens: the wait-list callback and
// any work a layer needs outside the pass (the person mask's copy) run here.
std::vector<Compositor::Item> Compositor::resolve(const Scene& scene, const std::map<std::string, PicturePtr>& sources,
                                                  const std::map<std::string, Source>& specs, int W, int H,
                                                  const std::optional<BgFade>& bgFade, const Missing& missing) {
  std::vector<Item> items;
  float e = bgFade ? bgFade->e : 1.0f;
  for (const Layer& original : scene.layers) {
    if (original.hidden || original.opacity <= 0.001 || AudioFile::ids().count(original.src)) continue;
    Item item{original, Item::Kind::picture, nullptr};
    Layer& layer = item.layer;
    bool isBg = layer.id == Scene::bgLayerId;
    if (isBg && bgFade) layer.opacity *= e;
    auto sp = specs.find(layer.src);
    const Source* spec = sp == specs.end() ? nullptr : &sp->second;
    if (!isBg && camOffCard) {
      if ((item.tex = camOffCard(layer, spec, W, H))) {
        item.kind = Item::Kind::camOff;
        items.push_back(std::move(item));
        continue;
      }
    }
    auto it = sources.find(layer.src);
    item.tex = Lookahead::shared().texture(layer.src, it == sources.end() ? nullptr : it->second.get());
    if (!item.tex) {
      if (isBg) continue;
      std::optional<std::string> message = missing ? missing(layer) : std::nullopt;
      if (!waitCards) continue;
      item.message = firstSentence(message.value_or(spec ? "Starting…" : "Missing source"));
      double fw = layer.w * W, fh = layer.h * H;
      if (waitCard && fh >= 2) item.tex = waitCard(item.message, static_cast<int>(std::lround(fw)), static_cast<int>(std::lround(fh)));
      if (!item.tex) continue;
      item.kind = Item::Kind::wait;
      items.push_back(std::move(item));
      continue;
    }
    if (prepareLayer && spec) prepareLayer(layer, *spec, *item.tex);
    items.push_back(std::move(item));
  }
  return items;
}

namespace {
uint64_t generation = 0;  // main thread
}

void Compositor::changed() { ++generation; }

Compositor::Stamp Compositor::stamp(const Scene* scene, const std::map<std::string, Source>& specs, const std::vector<Item>& items) {
  Stamp s;
  s.generation = generation;
  if (scene) s.layers = scene->layers, s.bgFrom = scene->bgFrom, s.bgTo = scene->bgTo;
  s.specs = specs;
  for (const Item& item : items) s.drawn.push_back({item.kind, item.tex->version(), item.message});
  return s;
}

bool Compositor::same(const Stamp& before, const Scene* scene, const std::map<std::string, Source>& specs, const std::vector<Item>& items,
                      const GpuTexture& into) const {
  if (before.target != into.version() || before.generation != generation || before.waitCards != waitCards) return false;
  if (before.layers.has_value() != (scene != nullptr) || before.drawn.size() != items.size()) return false;
  if (scene && (*before.layers != scene->layers || before.bgFrom != scene->bgFrom || before.bgTo != scene->bgTo)) return false;
  for (size_t i = 0; i < items.size(); ++i)
    if (before.drawn[i] != Drawn{items[i].kind, items[i].tex->version(), items[i].message}) return false;
  return before.specs == specs;
}

bool Compositor::covers(const Pass& ps, const Item& item) const {
  const Layer& l = item.layer;
  if (item.kind != Item::Kind::picture || !item.tex->opaque || hasEffects(l) || !(l.opacity >= 1) || l.radius > 0 || l.rot != 0 ||
      l.borderW > 0 || !l.key.empty() || !Dictionary::str(l.raw, "device", "").empty())
    return false;
  const Source* spec = ps.spec(l.src);
  if (spec && spec->raw.contains("shotFx")) return false;
  auto g = layerGeom(l, spec, ps.W, ps.H, item.tex->width(), item.tex->height());
  return g && std::max(g->bx, g->dx) <= 0 && std::max(g->by, g->dy) <= 0 && std::min(g->bx + g->bw, g->dx + g->dw) >= ps.W &&
         std::min(g->by + g->bh, g->dy + g->dh) >= ps.H;
}

bool Compositor::render(const Scene* scene, const std::map<std::string, PicturePtr>& sources, const std::map<std::string, Source>& specs,
                        GpuTexture& into, CommandBuffer& cb, const std::optional<BgFade>& bgFade, const Missing& missing) {
  Pass ps(cb, into, specs);
  std::vector<Item> items = scene ? resolve(*scene, sources, specs, ps.W, ps.H, bgFade, missing) : std::vector<Item>{};
  // A background crossfade and a rippling reflection move with time alone.
  bool timed = bgFade.has_value() ||
               std::any_of(items.begin(), items.end(), [](const Item& i) { return i.layer.reflect > 0 && i.layer.ripple > 0; });
  auto before = stamps_.find(&into);
  if (!fullRenders && !timed && before != stamps_.end() && same(before->second, scene, specs, items, into)) {
    counts_.reused += 1;
    return false;
  }
  // The last plain opaque full-frame picture hides the background and every layer under it.
  size_t first = 0;
  bool covered = false;
  for (size_t i = items.size(); !bgFade && !fullRenders && i-- > 0;)
    if (covers(ps, items[i])) {
      first = i, covered = true;
      break;
    }
  ps.open(covered ? RenderPass::Load::Keep : RenderPass::Load::Clear);
  if (!ps.pass->valid()) {
    stamps_.erase(&into);
    return false;
  }
  if (covered) ps.pass->overwrite();
  float e = bgFade ? bgFade->e : 1.0f;
  if (bgFade) {
    if (bgFade->from.bgFrom) gradient(*ps.pass, ps.W, ps.H, *bgFade->from.bgFrom, bgFade->from.bgTo, 1);
    auto old = std::find_if(bgFade->from.layers.begin(), bgFade->from.layers.end(), [](const Layer& l) { return l.id == Scene::bgLayerId; });
    if (old != bgFade->from.layers.end() && bgFade->pic)
      if (auto t = bgFade->pic->texture()) drawLayer(ps, *old, *t, false);
    if (scene && scene->bgFrom) {
      gradient(*ps.pass, ps.W, ps.H, *scene->bgFrom, scene->bgTo, e);
    } else {
      gradient(*ps.pass, ps.W, ps.H, "#000000", std::string("#000000"), e);
    }
  } else if (scene && scene->bgFrom && !covered) {
    gradient(*ps.pass, ps.W, ps.H, *scene->bgFrom, scene->bgTo, 1);
  }
  for (size_t i = first; i < items.size(); ++i) {
    const Item& item = items[i];
    const Layer& layer = item.layer;
    double fx = layer.x * ps.W, fy = layer.y * ps.H, fw = layer.w * ps.W, fh = layer.h * ps.H;
    switch (item.kind) {
      case Item::Kind::camOff:
        if (hasEffects(layer)) {
          drawLayer(ps, layer, *item.tex, true);
        } else {
          drawCard(*ps.pass, ps.W, ps.H, *item.tex, fx, fy, fw, fh, 1, layer.radius * ps.k);
        }
        break;
      case Item::Kind::wait:
        drawCard(*ps.pass, ps.W, ps.H, *item.tex, fx, fy, fw, fh, 1, layer.radius * ps.k);
        break;
      case Item::Kind::picture: {
        std::string device = Dictionary::str(layer.raw, "device", "");
        if (!device.empty() && drawDevice(ps, layer, *item.tex, device)) break;
        drawLayer(ps, layer, *item.tex, false, nullptr, covered && i == first);
        break;
      }
    }
  }
  ps.pass->end();
  Stamp s = stamp(scene, specs, items);
  s.target = into.version();
  s.waitCards = waitCards;
  if (stamps_.size() > 16) stamps_.clear();  // targets come and go in tests; the engine has a few
  stamps_[&into] = std::move(s);
  counts_.renders += 1;
  return true;
}

bool Compositor::drawDevice(Pass& ps, const Layer& layer, const GpuTexture& tex, const std::string& kind) {
  auto g = layerGeom(layer, ps.spec(layer.src), ps.W, ps.H, tex.width(), tex.height());
  if (!g || g->empty) return false;
  double fw = g->bw, fh = g->bh, s = std::min(fw, fh);
  // The picture fills the screen cut-out: the screen's corners, no border and no shadow of
  // its own (the body carries those).
  Layer screen = layer;
  screen.radius = DeviceFrame::screenRadius(kind, s) / ps.k;
  screen.borderW = 0;
  screen.shadow.reset();
  auto frame = CardTextures::device(*this, kind, fw, fh);
  QRectF at = DeviceFrame::screenIn(kind, fw, fh);
  double x = g->bx - at.x(), y = g->by - at.y();
  if (frame && drawFx && std::abs(layer.tilt) > 0.002) {
    // A tilted device turns with its picture: the effects path lays the device over the flat
    // picture and tilts the whole body.
    auto body = DeviceFrame::body(kind, g->bx, g->by, fw, fh);
    FxFrame f{frame, {float(x), float(y), float(frame->width()), float(frame->height())},
              {float(body.x), float(body.y), float(body.w), float(body.h)}, float(body.r)};
    drawLayer(ps, screen, tex, false, &f);
    return true;
  }
  drawLayer(ps, screen, tex, false);
  if (frame) drawCard(*ps.pass, ps.W, ps.H, *frame, x, y, frame->width(), frame->height(), layer.opacity, 0);
  return true;
}
