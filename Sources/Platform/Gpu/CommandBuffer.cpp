#include "Platform/Gpu/CommandBuffer.h"

#include <QOpenGLExtraFunctions>

#include "Platform/Gpu/GpuContext.h"

std::shared_ptr<CommandBuffer> CommandBuffer::make() {
  if (!GpuContext::shared().makeCurrent()) return nullptr;
  return std::shared_ptr<CommandBuffer>(new CommandBuffer());
}

CommandBuffer::~CommandBuffer() {
  // A buffer dropped without commit still flushes its work so nothing is left half-issued.
  if (!committed_) commit();
}

void CommandBuffer::addCompletedHandler(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }

void CommandBuffer::commit() {
  if (committed_) return;
  committed_ = true;
  if (!encoded_ && handlers_.empty()) {
    *completed_ = true;
    return;
  }
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  GLsync sync = f->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  f->glFlush();
  auto handlers = std::move(handlers_);
  auto done = completed_;
  fence_ = sync;
  ctx.whenDone(sync, [handlers = std::move(handlers), done] {
    *done = true;
    for (auto& h : handlers)
      if (h) h();
  });
}

void CommandBuffer::waitUntilCompleted() {
  if (!committed_) commit();
  auto& ctx = GpuContext::shared();
  while (!*completed_ && ctx.pendingFences() > 0) ctx.poll(true);
}
