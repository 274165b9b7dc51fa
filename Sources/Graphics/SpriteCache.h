#pragma once
// Painted pictures under a name with a fingerprint of what they show, repainted only when the
// fingerprint, size or age asks for it. Nothing paints on the main thread: a due picture is
// painted on "gfx.sprite.paint" into a free slot of its surface and swapped in on the main
// queue, while the old picture stays on air (none before the first).
// Each paint carries a generation: one older than the picture shown is dropped. A paint that
// cannot get a buffer keeps the old fingerprint, so the next request paints again. A sprite
// not asked for in 60 s is released. Main thread only, except the paint callbacks.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Graphics/Gpu/GfxSurface.h"

class GCanvas;

class SpriteCache {
 public:
  using Paint = std::function<void(GCanvas&)>;
  struct Stat {
    long count = 0;
    double ms = 0;
    std::map<std::string, long> names;
  };

  // `clock` gives the frame clock in milliseconds (fingerprint ages run on it).
  explicit SpriteCache(std::function<double()> clock);
  ~SpriteCache();

  // The picture `name` of w x h showing `key`, or none (no surface, or its first paint is
  // still running). The callback runs on the paint queue: it must only use what it captured.
  const GpuTexture* sprite(const std::string& name, double w, double h, const std::string& key, double maxAge, Paint paint);
  // The surface behind a sprite, for marking its picture read by a frame.
  std::shared_ptr<GfxSurface> surface(const std::string& name) const;
  bool ready(const std::string& name, const std::string& key) const;
  std::optional<std::string> key(const std::string& name) const;
  void drop(const std::string& prefix);
  void clear();
  size_t size() const { return entries_.size(); }
  int pending() const { return pending_; }
  // Test hook: runs the main loop until every queued paint has been swapped in.
  bool waitForPaints(double seconds);

  // Filled in test runs only; the performance line reads and resets it.
  static Stat stat;
  static constexpr double kReleaseSeconds = 60;

 private:
  struct Entry {
    std::shared_ptr<GfxSurface> surf;
    std::string key;
    double painted = 0;
    uint64_t shown = 0, issued = 0;  // generations
    bool painting = false;
    double asked = 0;  // monotonic seconds
  };
  void queue(const std::string& name, Entry& e, const std::string& key, Paint paint);
  void finished(const std::string& name, const std::shared_ptr<GfxSurface>& surf, int slot, const std::string& key,
                uint64_t gen, bool ok, double ms);
  void sweep(double now);

  std::function<double()> clock_;
  std::map<std::string, Entry> entries_;
  int pending_ = 0;
  double swept_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
