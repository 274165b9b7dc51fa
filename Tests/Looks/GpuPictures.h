#pragma once
// Small helpers of the GPU tests here: textures from pictures, a full-frame layer record and
// reading a target back as a picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Engine/Compositor.h"
#include "Engine/Uniforms.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/RenderPass.h"

namespace GpuPictures {
inline TexturePtr texture(const QImage& picture) {
  QImage img = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  auto t = GpuTexture::make(img.width(), img.height());
  if (t) t->upload(img.constBits(), int(img.bytesPerLine()));
  return t;
}

inline QImage solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(c);
  return img;
}

// The layer record of a picture filling the rectangle (x, y, w, h) of a W x H target.
inline LayerU layer(float x, float y, float w, float h, int W, int H) {
  LayerU u;
  float vis[4] = {x, y, x + w, y + h}, rect[4] = {x, y, w, h};
  std::copy(vis, vis + 4, u.vis);
  std::copy(rect, rect + 4, u.d);
  std::copy(rect, rect + 4, u.frame);
  u.outSize[0] = float(W), u.outSize[1] = float(H);
  return u;
}

inline void clear(Compositor& comp, GpuTexture& target, QColor c) {
  auto cb = comp.commandBuffer();
  float rgba[4] = {float(c.redF() * c.alphaF()), float(c.greenF() * c.alphaF()), float(c.blueF() * c.alphaF()),
                   float(c.alphaF())};
  RenderPass pass(*cb, target, RenderPass::Load::Clear, rgba);
}

inline void drawLayer(Compositor& comp, GpuTexture& target, const LayerU& u, GpuTexture& tex, GpuTexture* mask = nullptr,
                      GpuTexture* room = nullptr, GpuTexture* plate = nullptr) {
  auto cb = comp.commandBuffer();
  RenderPass pass(*cb, target, RenderPass::Load::Keep);
  pass.setPipeline(*comp.pipeline("layer"));
  pass.setUniforms(&u, sizeof u);
  pass.setTexture(0, &tex);
  pass.setTexture(1, mask ? mask : &tex);
  pass.setTexture(2, room ? room : &tex);
  pass.setTexture(3, plate ? plate : &tex);
  pass.drawStrip();
}
}  // namespace GpuPictures

#define REQUIRE_GPU() ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure()
