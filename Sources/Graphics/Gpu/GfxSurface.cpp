#include "Graphics/Gpu/GfxSurface.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>

#include "Graphics/Gpu/GfxGPU.h"
#include "Platform/Gpu/GpuContext.h"

std::shared_ptr<GfxSurface> GfxSurface::make(int w, int h) {
  if (!GfxGPU::shared()) return nullptr;
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return nullptr;
  std::shared_ptr<GfxSurface> s(new GfxSurface(std::max(w, 1), std::max(h, 1)));
  auto* f = ctx.gl();
  for (auto& slot : s->slots_) {
    slot.tex = GpuTexture::make(s->w_, s->h_);
    if (!slot.tex) return nullptr;
    slot.tex->setLinear(true);
    f->glGenBuffers(1, &slot.buffer);
    if (!slot.buffer) return nullptr;
    f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, slot.buffer);
    f->glBufferData(GL_PIXEL_UNPACK_BUFFER, GLsizeiptr(s->w_) * s->h_ * 4, nullptr, GL_STREAM_DRAW);
    f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  }
  return s;
}

GfxSurface::~GfxSurface() {
  if (!QCoreApplication::instance()) return;
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  for (auto& slot : slots_) {
    if (!slot.buffer) continue;
    if (slot.mapped) {
      f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, slot.buffer);
      f->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
      f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    f->glDeleteBuffers(1, &slot.buffer);
  }
}

void GfxSurface::markRead(CommandBuffer& cb) {
  if (!shown_) return;
  int i = idx_;
  ++slots_[i].readers;
  cb.addCompletedHandler([weak = weak_from_this(), i] {
    if (auto s = weak.lock()) --s->slots_[i].readers;
  });
}

int GfxSurface::freeSlot() const {
  for (int k = 1; k <= 3; ++k) {
    int i = (idx_ + k) % 3;
    const Slot& s = slots_[i];
    if ((i != idx_ || !shown_) && s.readers == 0 && !s.mapped) return i;
  }
  return -1;
}

uint8_t* GfxSurface::map(int slot) {
  Slot& s = slots_[slot];
  auto& ctx = GpuContext::shared();
  if (s.mapped || !ctx.makeCurrent()) return nullptr;
  auto* f = ctx.gl();
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, s.buffer);
  void* p = f->glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, GLsizeiptr(w_) * h_ * 4, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  s.mapped = p != nullptr;
  return static_cast<uint8_t*>(p);
}

void GfxSurface::finish(int slot, bool take) {
  Slot& s = slots_[slot];
  auto& ctx = GpuContext::shared();
  if (!s.mapped || !ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, s.buffer);
  bool intact = f->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER) == GL_TRUE;
  s.mapped = false;
  if (take && intact) {
    s.tex->uploadFromUnpackBuffer(w_ * 4);
    idx_ = slot;
    shown_ = true;
  }
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}
