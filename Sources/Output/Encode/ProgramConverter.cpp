#include "Output/Encode/ProgramConverter.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/PackBuffer.h"
#include "Output/Encode/Nv12.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/RenderPass.h"
#include "Platform/Log/Log.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
const char* vertex = R"(#version 430 core
void main() {
  vec2 q = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  gl_Position = vec4(q * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shared by every pass. Each output pixel samples the source at its own centre in the frame's
// size, so a source of another size is scaled to fill; at the same size the sampler is nearest
// and each pixel is read as it is (cheaper than filtering on a software renderer).
const char* prelude = R"(#version 430 core
layout(binding = 0) uniform sampler2D src;
layout(std140, binding = 1) uniform ConvertU { ivec2 size; int same; int pad; } C;
out vec4 outColor;

const vec3 weights = vec3(0.2126, 0.7152, 0.0722);
float lumaOf(vec3 c) { return 16.0 / 255.0 + (219.0 / 255.0) * dot(weights, c); }
vec2 chromaOf(vec3 c) {
  float l = dot(weights, c);
  return vec2(128.0 / 255.0 + (224.0 / 255.0) * (c.b - l) / 1.8556,
              128.0 / 255.0 + (224.0 / 255.0) * (c.r - l) / 1.5748);
}
vec3 at(int x, int y) { return texture(src, (vec2(x, y) + 0.5) / vec2(C.size)).rgb; }
)";

// The planes are drawn as RGBA targets, the format software renderers handle fastest, with the
// plane's own bytes in each texel: four luma pixels, or the (Cb, Cr) of two 2 x 2 blocks. Read
// back as RGBA, the rows are the NV12 planes themselves. gl_FragCoord row 0 is picture row 0.
// At the same size each pixel is fetched whole: no coordinates to scale, no filter to skip.
const char* luma = R"(
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  int x = 4 * p.x;
  if (C.same != 0) {
    ivec2 last = C.size - 1;
    outColor = vec4(lumaOf(texelFetch(src, min(ivec2(x, p.y), last), 0).rgb), lumaOf(texelFetch(src, min(ivec2(x + 1, p.y), last), 0).rgb),
                    lumaOf(texelFetch(src, min(ivec2(x + 2, p.y), last), 0).rgb), lumaOf(texelFetch(src, min(ivec2(x + 3, p.y), last), 0).rgb));
  } else {
    outColor = vec4(lumaOf(at(x, p.y)), lumaOf(at(x + 1, p.y)), lumaOf(at(x + 2, p.y)), lumaOf(at(x + 3, p.y)));
  }
}
)";

// Chroma from the mean of each block's four pixels, so it sits at the block's centre. At the
// same size one filtered read at the block's centre is that mean.
const char* chroma = R"(
vec2 block(int bx, int by) {
  if (C.same != 0) return chromaOf(texture(src, vec2(2 * bx + 1, 2 * by + 1) / vec2(C.size)).rgb);
  int x = 2 * bx, y = 2 * by;
  return chromaOf((at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1)) * 0.25);
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  outColor = vec4(block(2 * p.x, p.y), block(2 * p.x + 1, p.y));
}
)";

// One RGBA texel per pixel pair: (Cb, Y0, Cr, Y1), which as bytes is U Y0 V Y1.
const char* pairs = R"(
void main() {
  ivec2 g = ivec2(gl_FragCoord.xy);
  vec3 a = at(2 * g.x, g.y), b = at(2 * g.x + 1, g.y);
  vec2 cbcr = chromaOf((a + b) * 0.5);
  outColor = vec4(cbcr.x, lumaOf(a), cbcr.y, lumaOf(b));
}
)";

struct ConvertU {
  int32_t w, h, same, pad;
};
static_assert(sizeof(ConvertU) == 16);
}  // namespace

// The planes of one frame in flight and the buffer they are read back into.
struct ProgramConverter::Slot {
  Kind kind;
  int w, h;
  std::shared_ptr<GpuTexture> first, second;  // NV12: luma, chroma; UYVY: the pairs
  size_t row;                                  // bytes a row of the read-back buffer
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
  for (auto [pso, body] : {std::pair{&c->lumaPSO_, luma}, {&c->chromaPSO_, chroma}, {&c->uyvyPSO_, pairs}}) {
    *pso = GpuPipeline::make(vertex, std::string(prelude) + body, false, error);
    if (!*pso) {
      Log::line("output shaders: " + error);
      return nullptr;
    }
  }
  const char* cpu = std::getenv("VL_CPU_CONVERT");
  c->cpuNv12_ = cpu && *cpu ? std::string(cpu) != "0" : ctx.software();
  auto* f = ctx.gl();
  for (auto [id, filter] : {std::pair{&c->sampler_, GL_LINEAR}, {&c->nearest_, GL_NEAREST}}) {
    f->glGenSamplers(1, id);
    f->glSamplerParameteri(*id, GL_TEXTURE_MIN_FILTER, filter);
    f->glSamplerParameteri(*id, GL_TEXTURE_MAG_FILTER, filter);
    f->glSamplerParameteri(*id, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glSamplerParameteri(*id, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return c;
}

ProgramConverter::~ProgramConverter() {
  alive_.reset();
  auto& ctx = GpuContext::shared();
  if (!QCoreApplication::instance() || !ctx.makeCurrent()) return;
  for (unsigned* id : {&sampler_, &nearest_})
    if (*id) ctx.gl()->glDeleteSamplers(1, id);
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
  auto slot = std::make_shared<Slot>(Slot{kind, w, h, nullptr, nullptr, 0, nullptr});
  size_t bytes = 0;
  if (kind == Kind::bgra) {
    slot->row = size_t(w) * 4;
    bytes = slot->row * size_t(h);
  } else if (kind == Kind::nv12) {
    int texels = (w + 3) / 4;  // a row of luma, and of chroma, in RGBA texels
    slot->first = GpuTexture::make(texels, h);
    slot->second = GpuTexture::make(texels, h / 2);
    slot->row = size_t(texels) * 4;
    bytes = slot->row * size_t(h + h / 2);
    if (!slot->second) return nullptr;
  } else {
    slot->first = GpuTexture::make(w / 2, h);
    slot->row = size_t(w / 2) * 4;
    bytes = slot->row * size_t(h);
  }
  if (kind != Kind::bgra && !slot->first) return nullptr;
  slot->pack = PackBuffer::make(bytes);
  return slot->pack ? slot : nullptr;
}

void ProgramConverter::give(std::shared_ptr<Slot> slot) {
  // Spares of another size are dropped: the frame size changed and they will not come back. The
  // whole-picture read-back serves NV12 frames too, so it counts as NV12 here.
  auto serves = [](Kind k) { return k == Kind::bgra ? Kind::nv12 : k; };
  std::erase_if(spare_, [&](const auto& s) { return serves(s->kind) == serves(slot->kind) && (s->w != slot->w || s->h != slot->h); });
  spare_.push_back(std::move(slot));
}

bool ProgramConverter::draw(CommandBuffer& cb, GpuTexture& target, const GpuPipeline& pso, GpuTexture& source, int w, int h) {
  RenderPass pass(cb, target, RenderPass::Load::Keep);
  if (!pass.valid()) return false;
  pass.setPipeline(pso);
  bool same = source.width() == w && source.height() == h;
  ConvertU u{w, h, same ? 1 : 0, 0};
  pass.setUniforms(&u, sizeof u, 1);
  pass.setTexture(0, &source);
  auto* f = GpuContext::shared().gl();
  f->glBindSampler(0, same && &pso != chromaPSO_.get() ? nearest_ : sampler_);
  pass.drawStrip();
  f->glBindSampler(0, 0);
  pass.setTexture(0, nullptr);
  return true;
}

bool ProgramConverter::convert(Kind kind, GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done) {
  int want = kind == Kind::nv12 ? AV_PIX_FMT_NV12 : AV_PIX_FMT_UYVY422;
  if (!into || into->format != want || into->width < 2 || into->height < 2) return false;
  if (!GpuContext::shared().makeCurrent()) return false;
  const int w = into->width, h = into->height;
  if (kind == Kind::nv12 && cpuNv12_ && source.width() == w && source.height() == h && source.format() == GpuTexture::Format::BGRA8)
    return convertOnCpu(source, std::move(into), cb, std::move(done));
  auto slot = take(kind, w, h);
  if (!slot) return false;
  if (kind == Kind::nv12) {
    if (!draw(cb, *slot->first, *lumaPSO_, source, w, h) || !draw(cb, *slot->second, *chromaPSO_, source, w, h)) return false;
    if (!slot->pack->read(*slot->first) || !slot->pack->read(*slot->second, slot->row * h)) return false;
  } else {
    if (!draw(cb, *slot->first, *uyvyPSO_, source, w, h) || !slot->pack->read(*slot->first)) return false;
  }

  cb.addCompletedHandler([this, alive = std::weak_ptr<bool>(alive_), slot, into, done = std::move(done)] {
    const uint8_t* bytes = slot->pack->map();
    if (bytes) copy(*slot, bytes, *into);
    slot->pack->unmap();
    if (alive.lock()) give(slot);
    if (done) done(bytes != nullptr);
  });
  return true;
}

// The picture is read back whole; once the GPU is done the mapped buffer is converted on the
// converter's thread and handed back to the main thread to unmap.
bool ProgramConverter::convertOnCpu(GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done) {
  auto slot = take(Kind::bgra, into->width, into->height);
  if (!slot || !slot->pack->read(source)) return false;
  if (!cpu_) cpu_ = std::make_unique<SerialQueue>("output.nv12");
  cb.addCompletedHandler([this, alive = std::weak_ptr<bool>(alive_), slot, into, done = std::move(done)] {
    auto finish = [this, alive, slot, done](bool ok) {
      slot->pack->unmap();
      if (alive.lock()) give(slot);
      if (done) done(ok);
    };
    const uint8_t* bytes = alive.lock() ? slot->pack->map() : nullptr;
    if (!bytes) return finish(false);
    cpu_->async([bytes, slot, into, finish] {
      Nv12::fromRGBA(bytes, int(slot->row), slot->w, slot->h, into.get());  // read back in channel order
      Dispatch::main([finish] { finish(true); });
    });
  });
  return true;
}

// Rows of the read-back buffer into the frame's planes, which may be padded. The unpaired last
// column or row of an odd size has no chroma of its own and is left as it was.
void ProgramConverter::copy(const Slot& slot, const uint8_t* bytes, AVFrame& into) {
  auto rows = [&](uint8_t* plane, int stride, const uint8_t* from, int n, size_t width) {
    for (int y = 0; y < n; ++y) std::memcpy(plane + ptrdiff_t(y) * stride, from + slot.row * y, width);
  };
  if (slot.kind == Kind::nv12) {
    rows(into.data[0], into.linesize[0], bytes, slot.h, size_t(slot.w));
    rows(into.data[1], into.linesize[1], bytes + slot.row * slot.h, slot.h / 2, size_t(slot.w / 2) * 2);
  } else {
    rows(into.data[0], into.linesize[0], bytes, slot.h, slot.row);
  }
}
