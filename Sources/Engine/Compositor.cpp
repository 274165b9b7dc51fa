#include "Engine/Compositor.h"

#include <cstdlib>

#include "Engine/CompositorShaders.h"
#include "Engine/Uniforms.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/RenderPass.h"
#include "Platform/Log/Log.h"

namespace {
struct Builtin {
  const char* name;
  const char* vertex;
  bool blended;
};
const Builtin kBuiltins[] = {
    {"layer", "layer", true}, {"layer.plain", "layer", true}, {"layer.bicubic", "layer", true}, {"layer.fast.opaque", "fast", false}, {"layer.bicubic.opaque", "layer", false}, {"mix", "full", false},      {"bg", "full", true},    {"blit", "full", false},
    {"blur", "full", false},  {"clipblur", "full", false}, {"tilt", "full", false}, {"fx", "full", true},
};
}  // namespace

std::unique_ptr<Compositor> Compositor::make(int width, int height) {
  if (width <= 0 || height <= 0 || !GpuContext::shared().available()) return nullptr;
  std::unique_ptr<Compositor> comp(new Compositor(width, height));
  const char* full = std::getenv("VL_FULL_RENDERS");
  comp->fullRenders = full && *full && std::string(full) != "0";
  const char* smooth = std::getenv("VL_SMOOTH_UPSCALE");
  comp->smoothUpscale = smooth && *smooth ? std::string(smooth) != "0" : !GpuContext::shared().software();
  for (const auto& b : kBuiltins) {
    std::string error;
    std::string vertex = b.vertex;
    const std::string& vs = vertex == "layer"  ? CompositorShaders::layerVertex()
                            : vertex == "fast" ? CompositorShaders::fastLayerVertex()
                                               : CompositorShaders::fullVertex();
    auto p = GpuPipeline::make(vs, CompositorShaders::fragment(b.name), b.blended, error);
    if (!p) {
      Log::system("shader error: " + error);
      return nullptr;
    }
    comp->pipelines_[b.name] = p;
  }
  return comp;
}

bool Compositor::addPipeline(const std::string& name, const std::string& vertex, const std::string& fragmentBody, bool blended,
                             std::string& error) {
  const std::string& vs = vertex == "layer" ? CompositorShaders::layerVertex() : CompositorShaders::fullVertex();
  auto p = GpuPipeline::make(vs, CompositorShaders::fragmentSource(fragmentBody), blended, error);
  if (!p) return false;
  pipelines_[name] = p;
  return true;
}

const GpuPipeline* Compositor::layerPipeline(const LayerU& u) const {
  bool full = u.key0[3] > 0.5f || u.look1[3] > 0.5f || u.grade0[0] > 0;
  if (full) return pipeline("layer");
  return pipeline(u.key7[1] > 0.5f ? "layer.bicubic" : "layer.plain");
}

const GpuPipeline* Compositor::pipeline(const std::string& name) const {
  auto it = pipelines_.find(name);
  return it == pipelines_.end() ? nullptr : it->second.get();
}

bool Compositor::mix(CommandBuffer& cb, GpuTexture& into, const GpuTexture& a, const GpuTexture& b, float p, int type) {
  RenderPass pass(cb, into, RenderPass::Load::Keep);
  if (!pass.valid()) return false;
  pass.overwrite();
  MixU u;
  u.p = p;
  u.type = type;
  u.outSize[0] = static_cast<float>(into.width());
  u.outSize[1] = static_cast<float>(into.height());
  pass.setPipeline(*pipeline("mix"));
  pass.setUniforms(&u, sizeof u);
  pass.setTexture(0, &a);
  pass.setTexture(1, &b);
  pass.drawStrip();
  return true;
}

bool Compositor::blit(CommandBuffer& cb, GpuTexture& into, const GpuTexture& source) {
  RenderPass pass(cb, into, RenderPass::Load::Clear);
  if (!pass.valid()) return false;
  pass.setPipeline(*pipeline("blit"));
  pass.setTexture(0, &source);
  pass.drawStrip();
  return true;
}

QImage Compositor::image(GpuTexture& texture) {
  if (!GpuContext::shared().makeCurrent()) return {};
  auto bytes = texture.readBGRA();
  if (bytes.empty()) return {};
  QImage out(texture.width(), texture.height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < texture.height(); ++y)
    std::memcpy(out.scanLine(y), bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(texture.width()) * 4,
                static_cast<size_t>(texture.width()) * 4);
  return out;
}

TexturePtr Compositor::cached(const std::string& key, int w, int h, const std::function<void(QImage&)>& paint) {
  if (auto t = cards_.find(key)) return t;
  if (w <= 1 || h <= 1) return nullptr;
  QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return nullptr;
  bitmap.fill(Qt::transparent);
  if (paint) paint(bitmap);
  auto tex = GpuTexture::make(w, h);
  if (!tex) return nullptr;
  tex->upload(bitmap.constBits(), static_cast<int>(bitmap.bytesPerLine()));
  cards_.store(key, tex);
  return tex;
}
