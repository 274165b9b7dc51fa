#include "Platform/Gpu/PackBuffer.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuTexture.h"

namespace {
uint64_t queued = 0;  // main thread

void release(unsigned id) {
  if (!QCoreApplication::instance()) return;  // the process is ending; the context goes with it
  auto& ctx = GpuContext::shared();
  if (id && ctx.makeCurrent()) ctx.gl()->glDeleteBuffers(1, &id);
}

struct Channels {
  GLenum format;
  size_t bytes;
};
Channels channels(GpuTexture::Format f) {
  switch (f) {
    case GpuTexture::Format::R8: return {GL_RED, 1};
    case GpuTexture::Format::RG8: return {GL_RG, 2};
    default: return {GL_RGBA, 4};
  }
}
}  // namespace

std::unique_ptr<PackBuffer> PackBuffer::make(size_t bytes) {
  auto& ctx = GpuContext::shared();
  if (bytes == 0 || !ctx.makeCurrent()) return nullptr;
  auto* f = ctx.gl();
  GLuint id = 0;
  f->glGenBuffers(1, &id);
  if (!id) return nullptr;
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, id);
  f->glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (f->glGetError() != GL_NO_ERROR) {
    f->glDeleteBuffers(1, &id);
    return nullptr;
  }
  return std::unique_ptr<PackBuffer>(new PackBuffer(id, bytes));
}

PackBuffer::~PackBuffer() {
  unsigned id = id_;
  if (Dispatch::onMain()) {
    if (mapped_) unmap();
    release(id);
  } else {
    Dispatch::main([id] { release(id); });
  }
}

uint64_t PackBuffer::reads() { return queued; }

bool PackBuffer::read(GpuTexture& texture, size_t offset) {
  auto c = channels(texture.format());
  if (mapped_ || offset > size_ || size_t(texture.width()) * size_t(texture.height()) * c.bytes > size_ - offset) return false;
  unsigned fbo = texture.framebuffer();
  if (!fbo) return false;
  auto* f = GpuContext::shared().gl();
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  f->glReadBuffer(GL_COLOR_ATTACHMENT0);
  f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, id_);
  f->glReadPixels(0, 0, texture.width(), texture.height(), c.format, GL_UNSIGNED_BYTE, reinterpret_cast<void*>(offset));
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (f->glGetError() != GL_NO_ERROR) return false;
  ++queued;
  return true;
}

const uint8_t* PackBuffer::map() {
  auto& ctx = GpuContext::shared();
  if (mapped_ || !ctx.makeCurrent()) return nullptr;
  auto* f = ctx.gl();
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, id_);
  void* p = f->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size_), GL_MAP_READ_BIT);
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  mapped_ = p != nullptr;
  return static_cast<const uint8_t*>(p);
}

void PackBuffer::unmap() {
  if (!mapped_) return;
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, id_);
  f->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  f->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  mapped_ = false;
}
