#include "Output/Encode/ProgramConverter.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>
#include <cstring>

#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/PackBuffer.h"
#include "Platform/Log/Log.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
// Shared by both kernels. Every output pixel samples the source at its own centre in the
// destination's size, so a source of another size is scaled to fill.
const char* prelude = R"(#version 430 core
layout(local_size_x = 16, local_size_y = 16) in;
layout(binding = 0) uniform sampler2D src;
uniform ivec2 size;  // the frame's width and height in pixels

const vec3 weights = vec3(0.2126, 0.7152, 0.0722);
float lumaOf(vec3 c) { return 16.0 / 255.0 + (219.0 / 255.0) * dot(weights, c); }
vec2 chromaOf(vec3 c) {
  float l = dot(weights, c);
  return vec2(128.0 / 255.0 + (224.0 / 255.0) * (c.b - l) / 1.8556,
              128.0 / 255.0 + (224.0 / 255.0) * (c.r - l) / 1.5748);
}
vec3 at(int x, int y) { return texture(src, (vec2(x, y) + 0.5) / vec2(size)).rgb; }
)";

// One plane of w x (h + h/2) bytes laid out as NV12 itself: luma rows, then the chroma rows with
// Cb and Cr side by side. One thread per 2 x 2 block; chroma sits at the block's centre.
const char* toNV12 = R"(
layout(binding = 0, r8) uniform writeonly image2D planes;
void main() {
  ivec2 g = ivec2(gl_GlobalInvocationID.xy);
  int x0 = 2 * g.x, y0 = 2 * g.y;
  if (x0 >= size.x || y0 >= size.y) return;
  vec3 sum = vec3(0.0);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      vec3 c = at(x0 + dx, y0 + dy);
      sum += c;
      if (x0 + dx < size.x && y0 + dy < size.y) imageStore(planes, ivec2(x0 + dx, y0 + dy), vec4(lumaOf(c)));
    }
  if (x0 + 1 >= size.x || y0 + 1 >= size.y) return;  // an odd size's last column or row has no chroma
  vec2 cbcr = chromaOf(sum * 0.25);
  imageStore(planes, ivec2(x0, size.y + g.y), vec4(cbcr.x));
  imageStore(planes, ivec2(x0 + 1, size.y + g.y), vec4(cbcr.y));
}
)";

// One RGBA texel per pixel pair: (Cb, Y0, Cr, Y1), which as bytes is U Y0 V Y1.
const char* toUYVY = R"(
layout(binding = 0, rgba8) uniform writeonly image2D pairs;
void main() {
  ivec2 g = ivec2(gl_GlobalInvocationID.xy);
  if (2 * g.x + 1 >= size.x || g.y >= size.y) return;
  vec3 a = at(2 * g.x, g.y), b = at(2 * g.x + 1, g.y);
  vec2 cbcr = chromaOf((a + b) * 0.5);
  imageStore(pairs, g, vec4(cbcr.x, lumaOf(a), cbcr.y, lumaOf(b)));
}
)";

int groups(int threads) { return (threads + 15) / 16; }
}  // namespace

struct ProgramConverter::Slot {
  Kind kind;
  int w, h;
  std::shared_ptr<GpuTexture> plane;
  std::unique_ptr<PackBuffer> pack;
};

std::unique_ptr<ProgramConverter> ProgramConverter::make() {
  auto& ctx = GpuContext::shared();
  if (!ctx.available() || !ctx.makeCurrent()) {
    Log::line("output shaders: no OpenGL context");
    return nullptr;
  }
  std::unique_ptr<ProgramConverter> c(new ProgramConverter());
  std::string error;
  c->nv12PSO_ = GpuPipeline::makeCompute(std::string(prelude) + toNV12, error);
  if (c->nv12PSO_) c->uyvyPSO_ = GpuPipeline::makeCompute(std::string(prelude) + toUYVY, error);
  if (!c->uyvyPSO_) {
    Log::line("output shaders: " + error);
    return nullptr;
  }
  auto* f = ctx.gl();
  f->glGenSamplers(1, &c->sampler_);
  f->glSamplerParameteri(c->sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  f->glSamplerParameteri(c->sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  f->glSamplerParameteri(c->sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  f->glSamplerParameteri(c->sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return c;
}

ProgramConverter::~ProgramConverter() {
  *alive_ = false;
  auto& ctx = GpuContext::shared();
  if (sampler_ && QCoreApplication::instance() && ctx.makeCurrent()) ctx.gl()->glDeleteSamplers(1, &sampler_);
}

bool ProgramConverter::nv12(GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done) {
  return convert(Kind::nv12, source, std::move(into), cb, std::move(done));
}

bool ProgramConverter::uyvy(GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done) {
  return convert(Kind::uyvy, source, std::move(into), cb, std::move(done));
}

std::shared_ptr<ProgramConverter::Slot> ProgramConverter::take(Kind kind, int w, int h) {
  for (auto it = spare_.begin(); it != spare_.end(); ++it)
    if ((*it)->kind == kind && (*it)->w == w && (*it)->h == h) {
      auto slot = *it;
      spare_.erase(it);
      return slot;
    }
  auto slot = std::make_shared<Slot>(Slot{kind, w, h, nullptr, nullptr});
  if (kind == Kind::nv12) {
    slot->plane = GpuTexture::make(w, h + h / 2, GpuTexture::Format::R8);
  } else {
    slot->plane = GpuTexture::make(w / 2, h, GpuTexture::Format::BGRA8);
  }
  if (!slot->plane) return nullptr;
  size_t bytes = kind == Kind::nv12 ? size_t(w) * size_t(h + h / 2) : size_t(w / 2) * 4 * size_t(h);
  slot->pack = PackBuffer::make(bytes);
  return slot->pack ? slot : nullptr;
}

void ProgramConverter::give(std::shared_ptr<Slot> slot) {
  // Spares of another size are dropped: the frame size changed and they will not come back.
  std::erase_if(spare_, [&](const auto& s) { return s->kind == slot->kind && (s->w != slot->w || s->h != slot->h); });
  spare_.push_back(std::move(slot));
}

bool ProgramConverter::convert(Kind kind, GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done) {
  int want = kind == Kind::nv12 ? AV_PIX_FMT_NV12 : AV_PIX_FMT_UYVY422;
  if (!into || into->format != want || into->width < 2 || into->height < 2) return false;
  if (!GpuContext::shared().makeCurrent()) return false;
  const int w = into->width, h = into->height;
  auto slot = take(kind, w, h);
  if (!slot) return false;
  auto* f = GpuContext::shared().gl();
  for (int i = 0; i < 8 && f->glGetError() != GL_NO_ERROR; ++i) {
  }  // errors left by earlier work are not ours
  auto& pso = kind == Kind::nv12 ? nv12PSO_ : uyvyPSO_;
  pso->bind();
  f->glUniform2i(f->glGetUniformLocation(pso->program(), "size"), w, h);
  f->glActiveTexture(GL_TEXTURE0);
  f->glBindTexture(GL_TEXTURE_2D, source.id());
  f->glBindSampler(0, sampler_);
  GLenum format = kind == Kind::nv12 ? GL_R8 : GL_RGBA8;
  f->glBindImageTexture(0, slot->plane->id(), 0, GL_FALSE, 0, GL_WRITE_ONLY, format);
  if (kind == Kind::nv12) {
    f->glDispatchCompute(groups((w + 1) / 2), groups((h + 1) / 2), 1);
  } else {
    f->glDispatchCompute(groups(w / 2), groups(h), 1);
  }
  f->glMemoryBarrier(GL_FRAMEBUFFER_BARRIER_BIT | GL_PIXEL_BUFFER_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
  f->glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, format);
  f->glBindSampler(0, 0);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  f->glUseProgram(0);
  if (f->glGetError() != GL_NO_ERROR || !slot->pack->read(*slot->plane)) return false;

  cb.addCompletedHandler([this, alive = std::weak_ptr<bool>(alive_), slot, into, done = std::move(done)] {
    const uint8_t* bytes = slot->pack->map();
    if (bytes) {
      if (slot->kind == Kind::nv12) {
        for (int y = 0; y < slot->h; ++y) std::memcpy(into->data[0] + ptrdiff_t(y) * into->linesize[0], bytes + size_t(y) * slot->w, slot->w);
        const uint8_t* chroma = bytes + size_t(slot->w) * slot->h;
        for (int y = 0; y < slot->h / 2; ++y)
          std::memcpy(into->data[1] + ptrdiff_t(y) * into->linesize[1], chroma + size_t(y) * slot->w, size_t(slot->w / 2) * 2);
      } else {
        const size_t row = size_t(slot->w / 2) * 4;
        for (int y = 0; y < slot->h; ++y) std::memcpy(into->data[0] + ptrdiff_t(y) * into->linesize[0], bytes + row * y, row);
      }
    }
    slot->pack->unmap();
    if (alive.lock()) give(slot);
    if (done) done(bytes != nullptr);
  });
  return true;
}
