#pragma once
// The graphics GPU context: the engine's OpenGL context with the graphics programs (sprite,
// destination-out sprite, unpremultiply, panel mask) and two 1 x 1 textures. Built on first
// use once the engine exists; a failed build is logged once and tried again at most every 10 s,
// and every graphics drawing does nothing meanwhile. Main thread only.
#include <QRect>
#include <memory>
#include <optional>

#include "Graphics/Gpu/GfxUniforms.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/RenderPass.h"

class GfxGPU {
 public:
  // The context, or none (no engine yet, or the programs did not build).
  static GfxGPU* shared();
  // Lets the context be built without an engine (scene sources made early, tests).
  static void attach();

  std::shared_ptr<GpuPipeline> unpremul, sprite, destOut, panelMask;
  TexturePtr white, clear;
  int maxTextureSize = 4096;

  // One render pass on the target: keeping its picture, or cleared to transparent black.
  std::unique_ptr<RenderPass> pass(CommandBuffer& cb, GpuTexture& target, bool load);

  // The scissor of a sprite draw: the clip, the target and the destination grown by a pixel,
  // intersected and rounded outward. None when nothing would be drawn (also for a rectangle
  // that is not finite).
  static std::optional<QRect> scissor(const QRectF& clip, QSize target, const QRectF& dst);
  // Draws a texture as a sprite within `clip`; false when skipped.
  bool drawSprite(RenderPass& pass, const GpuTexture& texture, const SpriteU& u, const QRectF& clip, QSize target,
                  bool erase = false);

 private:
  GfxGPU() = default;
  static std::unique_ptr<GfxGPU> build(std::string& error);
};
