#pragma once
// A command buffer: the GL work issued in the engine context between `make` and `commit`,
// plus handlers that run on the main thread once the GPU has finished it (a fence polled on
// the main loop). GL executes in order, so encoders simply issue their calls in turn. A buffer
// nothing was encoded into and nobody waits on commits as done at once: an engine frame that
// changed nothing costs no fence, no flush and no polling.
#include <functional>
#include <memory>
#include <vector>

class CommandBuffer {
 public:
  // Makes the engine context current; nothing when there is no usable context.
  static std::shared_ptr<CommandBuffer> make();
  ~CommandBuffer();

  void addCompletedHandler(std::function<void()> fn);
  // Work went into this buffer (render passes say so when they open).
  void encoded() { encoded_ = true; }
  // Inserts the fence and flushes; the handlers fire when it signals. Once only.
  void commit();
  // Blocks until the GPU has finished this buffer's work and runs the handlers.
  void waitUntilCompleted();
  bool committed() const { return committed_; }
  bool completed() const { return *completed_; }

 private:
  CommandBuffer() = default;
  bool committed_ = false;
  bool encoded_ = false;
  void* fence_ = nullptr;
  std::shared_ptr<bool> completed_ = std::make_shared<bool>(false);
  std::vector<std::function<void()>> handlers_;
};
