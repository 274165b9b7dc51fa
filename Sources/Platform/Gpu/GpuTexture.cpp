#include "Platform/Gpu/GpuTexture.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/PictureKey.h"

namespace {
struct GlFormat {
  GLenum internal, format, type;
  int bytes;
};
GlFormat glFormat(GpuTexture::Format f) {
  switch (f) {
    case GpuTexture::Format::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case GpuTexture::Format::RG8: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2};
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
  }
}

void release(unsigned tex, unsigned fbo) {
  if (!QCoreApplication::instance()) return;  // the process is ending; the context goes with it
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  if (fbo) f->glDeleteFramebuffers(1, &fbo);
  if (tex) f->glDeleteTextures(1, &tex);
}
}  // namespace

TexturePtr GpuTexture::make(int w, int h, Format format) {
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return nullptr;
  auto* f = ctx.gl();
  GLuint id = 0;
  f->glGenTextures(1, &id);
  if (!id) return nullptr;
  auto g = glFormat(format);
  f->glBindTexture(GL_TEXTURE_2D, id);
  f->glTexStorage2D(GL_TEXTURE_2D, 1, g.internal, w, h);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  if (f->glGetError() != GL_NO_ERROR) {
    f->glDeleteTextures(1, &id);
    return nullptr;
  }
  TexturePtr t(new GpuTexture(id, w, h, format));
  t->touch();
  t->content_ = PictureKey::fresh();
  return t;
}

void GpuTexture::touch() {
  static uint64_t versions = 0;  // main thread, like all GL work
  version_ = ++versions;
}

int GpuTexture::internalFormat() const {
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return 0;
  auto* f = ctx.gl();
  GLint format = 0;
  f->glBindTexture(GL_TEXTURE_2D, id_);
  f->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  return format;
}

GpuTexture::~GpuTexture() {
  unsigned tex = id_, fbo = fbo_;
  if (Dispatch::onMain()) {
    release(tex, fbo);
  } else {
    Dispatch::main([tex, fbo] { release(tex, fbo); });
  }
}

unsigned GpuTexture::framebuffer() {
  if (fbo_) return fbo_;
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return 0;
  auto* f = ctx.gl();
  f->glGenFramebuffers(1, &fbo_);
  f->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
  bool ok = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    f->glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  }
  return fbo_;
}

void GpuTexture::uploadFromUnpackBuffer(int strideBytes) {
  touch();
  content_ = PictureKey::fresh();
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  auto g = glFormat(format_);
  f->glBindTexture(GL_TEXTURE_2D, id_);
  f->glPixelStorei(GL_UNPACK_ROW_LENGTH, strideBytes > 0 ? strideBytes / g.bytes : 0);
  f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w_, h_, g.format, g.type, nullptr);
  f->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  f->glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuTexture::upload(const uint8_t* bytes, int strideBytes) {
  touch();
  content_ = PictureKey::fresh();
  auto& ctx = GpuContext::shared();
  if (!bytes || !ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  auto g = glFormat(format_);
  f->glBindTexture(GL_TEXTURE_2D, id_);
  f->glPixelStorei(GL_UNPACK_ROW_LENGTH, strideBytes > 0 ? strideBytes / g.bytes : 0);
  f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w_, h_, g.format, g.type, bytes);
  f->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  f->glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuTexture::setLinear(bool linear) {
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  auto* f = ctx.gl();
  linear_ = linear;
  GLint m = linear ? GL_LINEAR : GL_NEAREST;
  f->glBindTexture(GL_TEXTURE_2D, id_);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m);
  f->glBindTexture(GL_TEXTURE_2D, 0);
}

std::vector<uint8_t> GpuTexture::readBGRA(int x, int y, int w, int h) {
  if (format_ != Format::BGRA8 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > w_ || y + h > h_) return {};
  unsigned fbo = framebuffer();
  if (!fbo) return {};
  auto* f = GpuContext::shared().gl();
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  f->glReadBuffer(GL_COLOR_ATTACHMENT0);
  f->glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return bytes;
}

bool GpuTexture::copyFrom(const GpuTexture& src, int sx, int sy, int w, int h, int dx, int dy) {
  if (src.format_ != format_ || w <= 0 || h <= 0 || sx < 0 || sy < 0 || dx < 0 || dy < 0) return false;
  if (sx + w > src.w_ || sy + h > src.h_ || dx + w > w_ || dy + h > h_) return false;
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return false;
  ctx.gl()->glCopyImageSubData(src.id_, GL_TEXTURE_2D, 0, sx, sy, 0, id_, GL_TEXTURE_2D, 0, dx, dy, 0, w, h, 1);
  touch();
  // A copy over the whole texture leaves nothing of what it held.
  bool whole = dx == 0 && dy == 0 && w == w_ && h == h_;
  content_ = PictureKey(whole ? 0 : content_).add(src.content_).add(uint64_t(w_)).add(uint64_t(h_)).add(uint64_t(sx)).add(uint64_t(sy))
                 .add(uint64_t(w)).add(uint64_t(h)).add(uint64_t(dx)).add(uint64_t(dy)).value();
  return true;
}
