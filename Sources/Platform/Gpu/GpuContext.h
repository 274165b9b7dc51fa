#pragma once
// The engine's OpenGL 4.3 core context on an offscreen surface. It shares its objects with
// the monitors' widgets (Qt::AA_ShareOpenGLContexts), so a texture rendered here can be drawn
// there. All GL work runs on the main thread; every entry point calls `makeCurrent` first,
// because monitor widgets make their own contexts current when they paint.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLExtraFunctions;
class QTimer;

class GpuContext {
 public:
  static GpuContext& shared();

  // Called before the application object exists: shared contexts and a 4.3 core default format.
  static void prepareApplication();

  // Makes the context on first use; false (and stays false) without a usable 4.3 core context.
  bool available();
  // The reason `available` said no ("" when it did not).
  const std::string& failure() const { return failure_; }
  // Makes the engine context current on this thread (the main thread). False when unavailable.
  bool makeCurrent();
  QOpenGLExtraFunctions* gl();
  QOpenGLContext* context() const { return context_; }
  std::string renderer();
  // The renderer draws on the processor (Mesa's llvmpipe or softpipe): every fragment costs CPU.
  bool software();

  // The empty vertex array every four-vertex strip draws with (core profile needs one bound).
  unsigned emptyVertexArray();

  // Fence polling: `fn` runs on the main thread once the GPU passed `fence` (a GLsync).
  void whenDone(void* fence, std::function<void()> fn);
  // Checks pending fences now; the poll timer calls this too.
  void poll(bool wait = false);
  size_t pendingFences() const { return fences_.size(); }

 private:
  GpuContext() = default;
  ~GpuContext() = default;
  bool tried_ = false;
  bool ok_ = false;
  std::string failure_;
  QOpenGLContext* context_ = nullptr;
  QOffscreenSurface* surface_ = nullptr;
  unsigned vao_ = 0;
  struct Pending {
    void* fence;
    std::function<void()> fn;
  };
  std::vector<Pending> fences_;
  QTimer* pollTimer_ = nullptr;
};
