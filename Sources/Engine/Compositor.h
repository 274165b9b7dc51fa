#pragma once
// The GPU renderer of scenes: one per engine, made once for the output size. It owns the
// compositor's program (pipelines registered by name: the built-in "layer", "mix", "bg",
// "blit", "blur", "clipblur", "tilt" and "fx", and any a look or effect adds), the scratch
// sheets of the effects pass, the card and picture caches, and the read-back of a texture
// into an image. Main thread only.
#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/CardCache.h"
#include "Engine/PictureFileCache.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/TexturePool.h"

class Compositor {
 public:
  // Nothing without a usable OpenGL 4.3 context or when the program does not build (the
  // compiler's text is logged after "shader error: ").
  static std::unique_ptr<Compositor> make(int width, int height);

  const int W;
  const int H;

  // Pipelines by name. `vertex` is "full" (a quad over the target, uv from the top left) or
  // "layer" (the layer quad of a LayerU block); `fragmentBody` is GLSL written against the
  // shared prelude. False with the compiler's text in `error` when it does not build.
  bool addPipeline(const std::string& name, const std::string& vertex, const std::string& fragmentBody, bool blended,
                   std::string& error);
  const GpuPipeline* pipeline(const std::string& name) const;

  // A command buffer in the engine context; nothing without one.
  std::shared_ptr<CommandBuffer> commandBuffer() const { return CommandBuffer::make(); }

  // The transition mix: `a` outgoing, `b` incoming, drawn into `into` keeping what is under
  // the quad. `type` is the row of the transitions table; `p` the linear progress.
  bool mix(CommandBuffer& cb, GpuTexture& into, const GpuTexture& a, const GpuTexture& b, float p, int type);
  // Draws `source` whole over `into` with alpha forced to 1 (scaled to the target).
  bool blit(CommandBuffer& cb, GpuTexture& into, const GpuTexture& source);

  // Reads a texture back into a premultiplied ARGB32 image (BGRA bytes), waiting for the GPU.
  QImage image(GpuTexture& texture);

  // A card texture under `key`, painted once by `paint` into a w x h premultiplied bitmap with
  // the origin at the top left. Nothing for sizes of 1 pixel or less.
  TexturePtr cached(const std::string& key, int w, int h, const std::function<void(QImage&)>& paint);
  CardCache& cards() { return cards_; }
  // A picture file for cards, loaded off the main thread (nothing until it is loaded).
  std::optional<QImage> image(const std::string& path) { return images_.image(path); }
  PictureFileCache& pictureFiles() { return images_; }

  // Scratch sheets of the effects pass for a target size: two of full size and four of half.
  const std::vector<TexturePtr>& sheets(int w, int h);
  TexturePool& pool() { return pool_; }

  // Wait cards are drawn for layers without a picture only while this is on.
  bool waitCards = false;

 private:
  Compositor(int w, int h) : W(w), H(h) {}
  std::map<std::string, std::shared_ptr<GpuPipeline>> pipelines_;
  std::map<int64_t, std::vector<TexturePtr>> sheets_;
  CardCache cards_{40};
  PictureFileCache images_{8};
  TexturePool pool_;
};
