#include "Graphics/SpriteCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

SpriteCache::Stat SpriteCache::stat;

namespace {
SerialQueue& paintQueue() {
  static SerialQueue* q = new SerialQueue("gfx.sprite.paint");
  return *q;
}

const char* const kUnpainted = "\x01unpainted";
}  // namespace

SpriteCache::SpriteCache(std::function<double()> clock) : clock_(std::move(clock)) {}

SpriteCache::~SpriteCache() { *alive_ = false; }

const GpuTexture* SpriteCache::sprite(const std::string& name, double w, double h, const std::string& key, double maxAge,
                                      Paint paint) {
  auto start = std::chrono::steady_clock::now();
  GfxGPU* gpu = GfxGPU::shared();
  if (!gpu || !std::isfinite(w) || !std::isfinite(h)) return nullptr;
  int max = gpu->maxTextureSize;
  int iw = int(std::clamp(std::ceil(w), 1.0, double(max))), ih = int(std::clamp(std::ceil(h), 1.0, double(max)));
  double now = clock_();
  double real = Clock::shared().now();
  if (real - swept_ >= 1) sweep(real);
  const GpuTexture* out = nullptr;
  auto it = entries_.find(name);
  if (it != entries_.end() && it->second.surf->width() == iw && it->second.surf->height() == ih) {
    Entry& e = it->second;
    e.asked = real;
    if (!(e.key == key && now - e.painted < maxAge) && !e.painting) queue(name, e, key, std::move(paint));
    out = e.surf->texture();
  } else {
    auto surf = GfxSurface::make(iw, ih);
    if (!surf) return nullptr;  // an entry of another size stays as it was
    Entry& e = entries_[name] = Entry{surf, kUnpainted, -std::numeric_limits<double>::infinity(), 0, 0, false, real};
    queue(name, e, key, std::move(paint));
  }
  if (DataRoot::isTest()) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > 0.05) {
      ++stat.count;
      stat.ms += ms;
      ++stat.names[name];
    }
  }
  return out;
}

void SpriteCache::queue(const std::string& name, Entry& e, const std::string& key, Paint paint) {
  int slot = e.surf->freeSlot();
  if (slot < 0) return;  // every other slot is still read by the GPU: next frame
  uint8_t* mem = e.surf->map(slot);
  if (!mem) return;  // the old fingerprint stays, so the next request tries again
  e.painting = true;
  uint64_t gen = ++e.issued;
  ++pending_;
  int w = e.surf->width(), h = e.surf->height();
  std::weak_ptr<bool> alive = alive_;
  paintQueue().async([this, alive, name, surf = e.surf, slot, mem, w, h, key, gen, paint = std::move(paint)]() mutable {
    auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    std::memset(mem, 0, size_t(w) * h * 4);
    try {
      GCanvas canvas(mem, w, h, w * 4);
      if (paint) paint(canvas);
    } catch (const std::exception& ex) {
      ok = false;
      Log::line(std::string("graphics: painting ") + name + " failed: " + ex.what());
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    paint = nullptr;  // what the painter captured goes here, not with the hand-over
    Dispatch::main([this, alive, name, surf = std::move(surf), slot, key, gen, ok, ms] {
      if (alive.lock()) finished(name, surf, slot, key, gen, ok, ms);
      else surf->finish(slot, false);
    });
  });
}

void SpriteCache::finished(const std::string& name, const std::shared_ptr<GfxSurface>& surf, int slot, const std::string& key,
                           uint64_t gen, bool ok, double ms) {
  --pending_;
  auto it = entries_.find(name);
  Entry* e = it != entries_.end() && it->second.surf == surf ? &it->second : nullptr;
  if (e) e->painting = false;
  bool take = ok && e && gen > e->shown;
  surf->finish(slot, take);
  if (take) {
    e->key = key;
    e->painted = clock_();
    e->shown = gen;
  }
  if (DataRoot::isTest()) {
    ++stat.count;
    stat.ms += ms;
    ++stat.names[name + "~"];
  }
}

std::shared_ptr<GfxSurface> SpriteCache::surface(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.surf;
}

bool SpriteCache::ready(const std::string& name, const std::string& key) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.key == key;
}

std::optional<std::string> SpriteCache::key(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second.key;
}

void SpriteCache::drop(const std::string& prefix) {
  std::erase_if(entries_, [&](const auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
}

void SpriteCache::clear() { entries_.clear(); }

void SpriteCache::sweep(double now) {
  swept_ = now;
  std::erase_if(entries_, [&](const auto& kv) { return !kv.second.painting && now - kv.second.asked > kReleaseSeconds; });
}

bool SpriteCache::waitForPaints(double seconds) {
  QElapsedTimer t;
  t.start();
  while (pending_ > 0 && t.elapsed() < seconds * 1000) {
    paintQueue().drain(0.05);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return pending_ == 0;
}
