#include "Graphics/Gpu/GfxGPU.h"

#include <QOpenGLExtraFunctions>
#include <cmath>

#include "Engine/Engine.h"
#include "Graphics/Gpu/GfxShaders.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Log/Log.h"

namespace {
GfxGPU* instance = nullptr;
bool attached = false;
double failedAt = -1e18;
bool failureLogged = false;
constexpr double kRetrySeconds = 10;

TexturePtr pixel(uint8_t value) {
  auto t = GpuTexture::make(1, 1);
  uint8_t bytes[4] = {value, value, value, value};
  if (t) t->upload(bytes);
  return t;
}
}  // namespace

GfxGPU* GfxGPU::shared() {
  if (instance) return instance;
  if (!attached && !Engine::shared()) return nullptr;
  double now = Clock::shared().now();
  if (now - failedAt < kRetrySeconds) return nullptr;
  std::string error;
  auto built = build(error);
  if (!built) {
    failedAt = now;
    if (!failureLogged) Log::system("graphics shader error: " + error);
    failureLogged = true;
    return nullptr;
  }
  instance = built.release();  // lives until exit
  return instance;
}

void GfxGPU::attach() { attached = true; }

std::unique_ptr<GfxGPU> GfxGPU::build(std::string& error) {
  auto& ctx = GpuContext::shared();
  if (!ctx.available() || !ctx.makeCurrent()) {
    error = ctx.failure().empty() ? "no OpenGL context" : ctx.failure();
    return nullptr;
  }
  std::unique_ptr<GfxGPU> g(new GfxGPU());
  using B = GpuPipeline::Blend;
  if (!(g->unpremul = GpuPipeline::make(GfxShaders::fullVertex(), GfxShaders::unpremulFragment(), B::none, error))) return nullptr;
  if (!(g->sprite = GpuPipeline::make(GfxShaders::spriteVertex(), GfxShaders::spriteFragment(), B::over, error))) return nullptr;
  if (!(g->panelMask = GpuPipeline::make(GfxShaders::spriteVertex(), GfxShaders::panelMaskFragment(), B::over, error)))
    return nullptr;
  if (!(g->destOut = GpuPipeline::make(GfxShaders::spriteVertex(), GfxShaders::spriteFragment(), B::destinationOut, error)))
    return nullptr;
  g->white = pixel(0xFF);
  g->clear = pixel(0x00);
  if (!g->white || !g->clear) {
    error = "cannot make the graphics textures";
    return nullptr;
  }
  GLint max = 0;
  ctx.gl()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  if (max > 0) g->maxTextureSize = max;
  return g;
}

std::unique_ptr<RenderPass> GfxGPU::pass(CommandBuffer& cb, GpuTexture& target, bool load) {
  static const float transparent[4] = {0, 0, 0, 0};
  auto p = std::make_unique<RenderPass>(cb, target, load ? RenderPass::Load::Keep : RenderPass::Load::Clear, transparent);
  if (!p->valid()) return nullptr;
  return p;
}

std::optional<QRect> GfxGPU::scissor(const QRectF& clip, QSize target, const QRectF& dst) {
  for (double v : {clip.x(), clip.y(), clip.width(), clip.height(), dst.x(), dst.y(), dst.width(), dst.height()})
    if (!std::isfinite(v)) return std::nullopt;
  QRectF r = clip.normalized() & QRectF(0, 0, target.width(), target.height()) & dst.normalized().adjusted(-1, -1, 1, 1);
  if (r.isEmpty() || r.width() < 1 || r.height() < 1) return std::nullopt;
  int x0 = std::max(0, int(std::floor(r.left()))), y0 = std::max(0, int(std::floor(r.top())));
  int x1 = std::min(target.width(), int(std::ceil(r.right()))), y1 = std::min(target.height(), int(std::ceil(r.bottom())));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool GfxGPU::drawSprite(RenderPass& pass, const GpuTexture& texture, const SpriteU& u, const QRectF& clip, QSize target, bool erase) {
  auto box = scissor(clip, target, QRectF(u.dst[0], u.dst[1], u.dst[2], u.dst[3]));
  if (!box) return false;
  pass.setPipeline(erase ? *destOut : *sprite);
  pass.setScissor(box->x(), box->y(), box->width(), box->height());
  pass.setUniforms(&u, sizeof u, 0);
  pass.setTexture(0, &texture);
  pass.drawStrip();
  pass.clearScissor();
  return true;
}
