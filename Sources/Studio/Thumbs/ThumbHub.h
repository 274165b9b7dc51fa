#pragma once
// Draws every live thumbnail. One timer, eight passes a second: a pass skips thumbnails that are
// off screen, hidden or in a minimised window, and those whose content has not changed for a
// second; the rest render into pooled textures on one command buffer, are read back into pack
// buffers and take their new pictures when the GPU is done (at most two reads queued a view, so a
// slow GPU makes a thumbnail skip passes instead of queueing). Engine changes are only noted here;
// thumbnails never draw inside the engine's tick. Main thread only.
#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Model/Scene.h"
#include "Platform/Dispatch/Dispatch.h"

class CommandBuffer;
class Engine;
class GpuTexture;
class ThumbView;

class ThumbHub {
 public:
  static ThumbHub& shared();

  void add(ThumbView* view);
  void remove(ThumbView* view);
  // One redraw pass (the timer calls it).
  void draw();
  // The view's content rendered once at 384 × 216, waiting for the GPU; null without an engine.
  QImage image(ThumbView& view);
  // The registered views that are on screen, in registration order.
  std::vector<ThumbView*> visible() const;

  // Raised by every engine change; part of every signature.
  uint64_t rev = 0;
  // Passes that found at least one view.
  uint64_t tick = 0;
  // The media clock in seconds; tests set their own.
  std::function<double()> clock;
  bool running() const { return timer_.active(); }
  size_t oneSourceScenes() const { return oneSource_.size(); }
  size_t count() const { return views_.size(); }

 private:
  ThumbHub();
  bool onScreen(const ThumbView& view) const;
  void placeholder(ThumbView& view, Engine& engine);
  // Renders the view's content into `into` on `cb`.
  void render(ThumbView& view, Engine& engine, GpuTexture& into, CommandBuffer& cb);
  // Queues the view's render and read-back on `cb`; false (the view goes stale) when it cannot.
  bool queue(ThumbView& view, Engine& engine, CommandBuffer& cb);
  const Scene& oneSource(const std::string& id);
  std::vector<ThumbView*> views_;
  Timer timer_;
  std::map<std::string, Scene> oneSource_;
  bool subscribed_ = false;
  bool diagued_ = false;
};
