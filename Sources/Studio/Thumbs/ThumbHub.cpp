#include "Studio/Thumbs/ThumbHub.h"

#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "Engine/Engine.h"
#include "Engine/Sources/LiveSource.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Log/Log.h"
#include "Studio/Thumbs/ThumbPlaceholder.h"
#include "Studio/Thumbs/ThumbSignature.h"
#include "Studio/Thumbs/ThumbView.h"

namespace {
constexpr double passSeconds = 0.125;
constexpr int placeholderEvery = 4;

std::optional<Scene> drawnScene(const ThumbView& view, const Engine& engine) {
  return view.content.kind == ThumbContent::Kind::scene ? engine.drawable(view.content.id) : std::nullopt;
}

// "thumb diag: <scene> → <source>(<type>) tex <bool> <status>; …" for every scene of the show.
void diagnose() {
  Engine* e = Engine::shared();
  if (!e) return;
  for (const Scene& scene : e->studio.scenes) {
    std::string line = "thumb diag: " + scene.name;
    if (scene.isPlaylist()) line += " [playlist " + std::to_string(scene.items.size()) + "]";
    line += " → ";
    bool first = true;
    if (auto drawn = e->drawable(scene.id)) {
      for (const Layer& layer : drawn->layers) {
        if (layer.hidden) continue;
        auto spec = e->spec(layer.src);
        PicturePtr pic = e->picture(layer.src);
        line += std::string(first ? "" : "; ") + (spec ? spec->name : layer.src) + "(" + (spec ? spec->type : "?") + ") tex " +
                (pic && pic->texture() ? "true" : "false");
        if (pic && pic->live()) line += " " + pic->status();
        first = false;
      }
    }
    Log::line(line);
  }
}
}  // namespace

ThumbHub& ThumbHub::shared() {
  static ThumbHub hub;
  return hub;
}

ThumbHub::ThumbHub() : clock([] { return Clock::shared().now(); }) {}

void ThumbHub::add(ThumbView* view) {
  views_.push_back(view);
  if (!diagued_ && std::getenv("VL_THUMB_DIAG")) {
    diagued_ = true;
    Dispatch::after(8.0, diagnose);
  }
  Engine* engine = Engine::shared();
  if (!subscribed_ && engine) {
    subscribed_ = true;
    auto bump = [] { ++ThumbHub::shared().rev; };
    engine->onChange.push_back(bump);
    engine->onStudioChange.push_back(bump);
  }
  if (!timer_.active()) timer_.repeat(passSeconds, [] { ThumbHub::shared().draw(); });
}

void ThumbHub::remove(ThumbView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  if (!views_.empty()) return;
  timer_.stop();
  oneSource_.clear();
}

bool ThumbHub::onScreen(const ThumbView& view) const {
  QWidget* window = view.window();
  if (!view.isVisible() || !window || view.visibleRegion().isEmpty()) return false;
  QWindow* handle = window->windowHandle();
  return handle && handle->isExposed() && !(window->windowState() & Qt::WindowMinimized);
}

std::vector<ThumbView*> ThumbHub::visible() const {
  std::vector<ThumbView*> out;
  for (ThumbView* v : views_)
    if (v->isVisible() && v->window() && v->visibleRegion().boundingRect().width() > 1) out.push_back(v);
  return out;
}

void ThumbHub::placeholder(ThumbView& view, Engine& engine) {
  auto ids = ThumbSignature::shown(view.content, drawnScene(view, engine));
  bool hide = ids.empty() || std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
                PicturePtr pic = engine.picture(id);
                return pic && pic->texture();
              });
  if (!hide) {
    const std::string& id = ids.front();
    auto spec = engine.spec(id);
    PicturePtr pic = engine.picture(id);
    std::string state = pic && pic->live() && !pic->status().empty() ? pic->status() : "No signal";
    view.ph->set(QString::fromStdString(spec ? spec->type : ""), QString::fromStdString(spec ? spec->name : "Source"),
                 QString::fromStdString(state));
  }
  if (view.ph->isHidden() != hide) view.ph->setHidden(hide);
}

const Scene& ThumbHub::oneSource(const std::string& id) {
  auto it = oneSource_.find(id);
  if (it != oneSource_.end()) return it->second;
  json layer = {{"id", "l"}, {"src", id}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}, {"fit", "cover"}};
  return oneSource_.emplace(id, Scene::fromJSON({{"id", "thumb-" + id}, {"layers", json::array({layer})}})).first->second;
}

void ThumbHub::render(ThumbView& view, Engine& engine, GpuTexture& into, CommandBuffer& cb) {
  Compositor& comp = *engine.comp;
  switch (view.content.kind) {
    case ThumbContent::Kind::scene: {
      auto scene = engine.frameScene(view.content.id);
      comp.render(scene ? &*scene : nullptr, engine.pictures, engine.specs, into, cb, scene ? engine.bgFade(scene->id) : std::nullopt);
      break;
    }
    case ThumbContent::Kind::source: comp.render(&oneSource(view.content.id), engine.pictures, engine.specs, into, cb); break;
    case ThumbContent::Kind::made: comp.render(&view.content.made, engine.pictures, engine.specs, into, cb); break;
    case ThumbContent::Kind::program:
      if (engine.programTex) comp.blit(cb, into, *engine.programTex);
      else comp.render(nullptr, engine.pictures, engine.specs, into, cb);
      break;
  }
}

bool ThumbHub::queue(ThumbView& view, Engine& engine, CommandBuffer& cb) {
  if (view.readback.full()) return false;
  QSize size = view.drawable();
  TexturePtr tex = engine.comp->pool().get(size.width(), size.height());
  if (!tex) return false;
  render(view, engine, *tex, cb);
  if (view.state.settling && tex->content() == view.state.content) return true;
  view.state.content = tex->content();
  return view.readback.read(tex, cb, [v = QPointer<ThumbView>(&view)](QImage picture) {
    if (v) v->handOver(std::move(picture));
  });
}

void ThumbHub::draw() {
  Engine* engine = Engine::shared();
  if (!engine || !engine->comp) return;
  if (views_.empty()) return timer_.stop();
  ++tick;
  double now = clock();
  std::shared_ptr<CommandBuffer> cb;
  bool drew = false;
  for (ThumbView* view : std::vector(views_)) {
    if (!onScreen(*view)) {
      view->state.stale = true;
      continue;
    }
    if (tick % placeholderEvery == 0 || view->state.stale) placeholder(*view, *engine);
    uint64_t sig = ThumbSignature::of(view->content, drawnScene(*view, *engine), engine->pictures, rev, tick, uint64_t(engine->frameCount));
    if (!view->state.due(sig, now)) continue;
    if (!cb) cb = engine->comp->commandBuffer();
    if (!cb) return;
    if (queue(*view, *engine, *cb)) drew = true;
    else view->state.stale = true;
  }
  if (drew) cb->commit();
}

QImage ThumbHub::image(ThumbView& view) {
  Engine* engine = Engine::shared();
  if (!engine || !engine->comp) return {};
  auto cb = engine->comp->commandBuffer();
  auto tex = cb ? GpuTexture::make(384, 216) : nullptr;
  if (!tex) return {};
  render(view, *engine, *tex, *cb);
  cb->commit();
  cb->waitUntilCompleted();
  return engine->comp->image(*tex);
}
