#include "Platform/Frames/FrameUploader.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>
#include <cstring>

#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/RenderPass.h"

namespace {
const char* kVertex = R"(#version 430 core
out vec2 uv;
void main() {
  vec2 q = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  uv = q;
  gl_Position = vec4(q.x * 2.0 - 1.0, q.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Limited-range YUV to RGB. opts.x: 0 planar, 1 NV12 (chroma pair in one two-channel plane),
// 2 YUYV and 3 UYVY (one BGRA texel holds two pixels; opts.y is the frame's width in pixels).
const char* kFragment = R"(#version 430 core
in vec2 uv;
out vec4 color;
layout(binding = 0) uniform sampler2D planeY;
layout(binding = 1) uniform sampler2D planeU;
layout(binding = 2) uniform sampler2D planeV;
layout(std140, binding = 0) uniform YuvU { vec4 m0; vec4 m1; vec4 m2; ivec4 opts; };
void main() {
  float y;
  vec2 c;
  if (opts.x >= 2) {
    // Packed pixels are read whole: filtering would blend a luma with its chroma.
    ivec2 size = textureSize(planeY, 0);
    int px = clamp(int(uv.x * float(opts.y)), 0, opts.y - 1);
    vec4 t = texelFetch(planeY, ivec2(px / 2, clamp(int(uv.y * float(size.y)), 0, size.y - 1)), 0);
    // Bytes b0 b1 b2 b3 arrive as the texel's b, g, r, a.
    bool odd = (px & 1) == 1;
    if (opts.x == 2) { y = odd ? t.r : t.b; c = vec2(t.g, t.a); }
    else { y = odd ? t.a : t.g; c = vec2(t.b, t.r); }
  } else {
    y = texture(planeY, uv).r;
    c = opts.x == 1 ? texture(planeU, uv).rg : vec2(texture(planeU, uv).r, texture(planeV, uv).r);
  }
  y = (y - 16.0 / 255.0) * (255.0 / 219.0);
  c = (c - 128.0 / 255.0) * (255.0 / 224.0);
  vec3 yuv = vec3(y, c);
  color = vec4(clamp(vec3(dot(m0.xyz, yuv), dot(m1.xyz, yuv), dot(m2.xyz, yuv)), 0.0, 1.0), 1.0);
}
)";

struct YuvU {
  float m0[4], m1[4], m2[4];
  int opts[4];
};

const GpuPipeline* yuvPipeline() {
  static std::shared_ptr<GpuPipeline> p;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    p = GpuPipeline::make(kVertex, kFragment, false, error);
  }
  return p.get();
}

// BGRX into the upload buffer: the copy that is made anyway also makes every pixel opaque.
void opaqueCopy(uint8_t* dst, const uint8_t* src, size_t size) {
  auto* d = reinterpret_cast<uint32_t*>(dst);
  const auto* s = reinterpret_cast<const uint32_t*>(src);
  for (size_t i = 0, n = size / 4; i < n; ++i) d[i] = s[i] | 0xff000000u;
}
}  // namespace

FrameUploader::~FrameUploader() {
  if (!QCoreApplication::instance()) return;
  auto& ctx = GpuContext::shared();
  if (ctx.makeCurrent())
    for (auto& b : pbos_)
      if (b) ctx.gl()->glDeleteBuffers(1, &b);
}

bool FrameUploader::ready(const CpuFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  for (int i = 0; i < frame.planeCount(); ++i) {
    size_t need = static_cast<size_t>(frame.strides[i]) * static_cast<size_t>(frame.planeHeight(i) - 1) +
                  static_cast<size_t>(frame.planeWidth(i) * frame.planeBytes(i));
    if (frame.strides[i] < frame.planeWidth(i) * frame.planeBytes(i) || frame.byteCount(i) < need) return false;
    if (frame.planeBytes(i) == 4 && frame.strides[i] % 4) return false;  // rows are counted in whole texels
  }
  if (frame.format == format_ && frame.width == w_ && frame.height == h_ && out_) return true;
  format_ = frame.format;
  w_ = frame.width;
  h_ = frame.height;
  out_ = GpuTexture::make(w_, h_);
  for (auto& p : planes_) p.reset();
  if (!frame.rgb()) {
    for (int i = 0; i < frame.planeCount(); ++i) {
      auto f = frame.planeBytes(i) == 4   ? GpuTexture::Format::BGRA8
               : frame.planeBytes(i) == 2 ? GpuTexture::Format::RG8
                                          : GpuTexture::Format::R8;
      planes_[i] = GpuTexture::make(frame.planeWidth(i), frame.planeHeight(i), f);
      if (!planes_[i]) return false;
    }
  }
  return out_ != nullptr;
}

void FrameUploader::uploadPlane(int i, const CpuFrame& frame) {
  GpuTexture& target = frame.rgb() ? *out_ : *planes_[i];
  auto* f = GpuContext::shared().gl();
  size_t size = static_cast<size_t>(frame.strides[i]) * static_cast<size_t>(frame.planeHeight(i));
  size = std::min(size, frame.byteCount(i));
  if (!pbos_[i]) f->glGenBuffers(1, &pbos_[i]);
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, pbos_[i]);
  // Orphan and refill: the driver hands a fresh store while the last upload may still read.
  f->glBufferData(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
  if (void* dst = f->glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT)) {
    if (frame.format == CpuFrame::Format::BGRX) opaqueCopy(static_cast<uint8_t*>(dst), frame.bytes(i), size);
    else std::memcpy(dst, frame.bytes(i), size);
    f->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
    target.uploadFromUnpackBuffer(frame.strides[i]);
  }
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

bool FrameUploader::convert(const CpuFrame& frame) {
  auto* p = yuvPipeline();
  auto cb = CommandBuffer::make();
  if (!p || !cb) return false;
  YuvU u{};
  if (frame.matrix == CpuFrame::Matrix::BT601) {
    float m[3][4] = {{1, 0, 1.402f, 0}, {1, -0.344136f, -0.714136f, 0}, {1, 1.772f, 0, 0}};
    std::memcpy(u.m0, m[0], 16), std::memcpy(u.m1, m[1], 16), std::memcpy(u.m2, m[2], 16);
  } else {
    float m[3][4] = {{1, 0, 1.5748f, 0}, {1, -0.187324f, -0.468124f, 0}, {1, 1.8556f, 0, 0}};
    std::memcpy(u.m0, m[0], 16), std::memcpy(u.m1, m[1], 16), std::memcpy(u.m2, m[2], 16);
  }
  u.opts[0] = frame.format == CpuFrame::Format::NV12   ? 1
              : frame.format == CpuFrame::Format::YUYV ? 2
              : frame.format == CpuFrame::Format::UYVY ? 3
                                                       : 0;
  u.opts[1] = frame.width;
  RenderPass pass(*cb, *out_, RenderPass::Load::Keep);
  if (!pass.valid()) return false;
  pass.overwrite();
  pass.setPipeline(*p);
  pass.setUniforms(&u, sizeof u);
  pass.setTexture(0, planes_[0].get());
  pass.setTexture(1, planes_[1] ? planes_[1].get() : planes_[0].get());
  pass.setTexture(2, planes_[2] ? planes_[2].get() : planes_[1] ? planes_[1].get() : planes_[0].get());
  pass.drawStrip();
  pass.end();
  cb->commit();
  return true;
}

TexturePtr FrameUploader::upload(const CpuFrame& frame) {
  if (!GpuContext::shared().makeCurrent() || !ready(frame)) return nullptr;
  for (int i = 0; i < frame.planeCount(); ++i) uploadPlane(i, frame);
  if (!frame.rgb() && !convert(frame)) return nullptr;
  out_->opaque = frame.format != CpuFrame::Format::BGRA;  // YUV and BGRX have no alpha
  return out_;
}
