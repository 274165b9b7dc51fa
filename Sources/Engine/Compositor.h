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
#include "Engine/Cards/CamOffCard.h"
#include "Engine/LayerGeom.h"
#include "Engine/Picture.h"
#include "Engine/Uniforms.h"
#include "Model/Scene.h"
#include "Model/Source.h"
#include "Engine/Effects/SheetCache.h"
#include "Engine/PictureFileCache.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/TexturePool.h"

class RenderPass;

class Compositor {
 public:
  // Nothing without a usable OpenGL 4.3 context or when the program does not build (the
  // compiler's text is logged after "shader error: ").
  static std::unique_ptr<Compositor> make(int width, int height);

  const int W;
  const int H;

  // A background crossfade handed to one render: the scene being left, its background
  // picture, and the eased progress of the new background.
  struct BgFade {
    Scene from;
    PicturePtr pic;
    float e = 0;
  };
  // Asked for every layer (other than the background) that has no picture; its text, when
  // any, is the wait card's message.
  using Missing = std::function<std::optional<std::string>(const Layer&)>;

  // Draws one scene into `into` inside the caller's command buffer: cleared to opaque black,
  // the background gradient (cross-faded when a fade is given), then every layer in order.
  // The target's own size is the output size of this pass. False when nothing was drawn: the
  // target already holds this scene, because nothing it draws from changed since the last render
  // into it and nothing else drew into it since (see `fullRenders`).
  bool render(const Scene* scene, const std::map<std::string, PicturePtr>& sources, const std::map<std::string, Source>& specs,
              GpuTexture& into, CommandBuffer& cb, const std::optional<BgFade>& bgFade = std::nullopt, const Missing& missing = nullptr);

  // Extension points that the looks, keys, effects and cards fill in. Without them a layer is
  // drawn with its picture settings, key and grade at their defaults, effects are left out,
  // and no card is drawn.
  struct LookInput {
    const Layer& layer;
    const Source* spec;  // the layer's source record, none for cards
    const std::map<std::string, Source>& specs;
    int sw, sh;          // picture size
    const GpuTexture& tex;  // the picture (or card)
  };
  // The textures a key uses besides the picture (bound as textures 1 to 3; the picture where absent).
  struct LayerTextures {
    TexturePtr mask, room, plate;
  };
  std::function<LayerTextures(LayerU&, const LookInput&)> setLayerLook;
  // The drawn device of a tilted device layer, which must turn with its picture: the device
  // texture, where it lands and the body that tilts (output pixels), and the body's radius.
  struct FxFrame {
    TexturePtr tex;
    float at[4];
    float body[4];
    float radius;
  };
  struct FxInput {
    const Layer& layer;
    const LayerU& u;
    const LayerGeom& g;
    const GpuTexture& tex;
    GpuTexture& into;
    CommandBuffer& cb;
    const LayerTextures& textures;
    const FxFrame* frame = nullptr;
  };
  // Called before the scene's pass opens for every layer that will draw its picture, so work
  // that needs passes or read-backs of its own is never done inside the scene's pass.
  std::function<void(const Layer&, const Source& spec, const GpuTexture& tex)> prepareLayer;
  // Draws a layer with effects (tilt, blur, reflection, shadow) into `into` in its own passes.
  std::function<void(const FxInput&)> drawFx;
  // The camera-off card texture for a layer, or nothing (then its picture is drawn).
  std::function<TexturePtr(const Layer&, const Source* spec, int W, int H)> camOffCard;
  // Camera-off cards by source id (a camera shot shows its camera's card); set by the engine.
  std::map<std::string, CamOffCard> camOff;
  // The wait card texture with a message for a layer frame of w x h pixels.
  std::function<TexturePtr(const std::string& message, int w, int h)> waitCard;

  // Draws a texture as a flat card over a rectangle of output pixels (no crop, look or border).
  void drawCard(RenderPass& pass, int W, int H, const GpuTexture& tex, double x, double y, double w, double h, double opacity,
                double radius);

  // Pipelines by name. `vertex` is "full" (a quad over the target, uv from the top left) or
  // "layer" (the layer quad of a LayerU block); `fragmentBody` is GLSL written against the
  // shared prelude. False with the compiler's text in `error` when it does not build.
  bool addPipeline(const std::string& name, const std::string& vertex, const std::string& fragmentBody, bool blended,
                   std::string& error);
  const GpuPipeline* pipeline(const std::string& name) const;
  // The layer pipeline for a filled record: the full one when a key, look or grade is on,
  // else the plain one (with bicubic sampling when the record asks for it). Same results.
  const GpuPipeline* layerPipeline(const LayerU& u) const;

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

  // Scratch sheets of the effects pass for a target size: two of full size and four of half
  // (the few most recently used sizes are kept).
  std::vector<TexturePtr> sheets(int w, int h) { return sheets_.get(w, h); }
  TexturePool& pool() { return pool_; }

  // Wait cards are drawn for layers without a picture only while this is on.
  bool waitCards = false;

  // Every render is drawn in full, background and all, none is skipped (VL_FULL_RENDERS=1 at
  // start): for checks that the shortcuts leave the same pictures.
  bool fullRenders = false;
  // Pictures drawn more than 5 % larger than their source window are sampled bicubically. A
  // software rasteriser pays for each of the nine taps across the whole frame, so there they
  // are sampled bilinearly (VL_SMOOTH_UPSCALE=1 or 0 at start decides either way).
  bool smoothUpscale = true;
  // Scene renders drawn and skipped since the start.
  struct Counts {
    uint64_t renders = 0, reused = 0;
  };
  const Counts& counts() const { return counts_; }
  // Something a render draws changed without any of its inputs changing (a picture file, a
  // person mask or a clean plate finished loading): the next render of every target is drawn.
  static void changed();

 private:
  Compositor(int w, int h) : W(w), H(h) {}
  class Pass;
  // One layer as it will be drawn: its picture, its camera-off card or its wait card.
  struct Item {
    Layer layer;
    enum class Kind { picture, camOff, wait } kind;
    TexturePtr tex;
    std::string message;  // a wait card's text
  };
  // What one render drew from, kept by target: a later render with the same inputs into a target
  // whose version is still the one this render left is skipped.
  struct Drawn {
    Item::Kind kind;
    uint64_t version;  // of the texture drawn (unique across textures)
    std::string message;
    bool operator==(const Drawn&) const = default;
  };
  struct Stamp {
    uint64_t target = 0;  // the target's version after the render
    uint64_t generation = 0;
    bool waitCards = false;
    std::optional<std::vector<Layer>> layers;  // none without a scene
    std::optional<std::string> bgFrom, bgTo;
    std::map<std::string, Source> specs;
    std::vector<Drawn> drawn;
  };
  static Stamp stamp(const Scene* scene, const std::map<std::string, Source>& specs, const std::vector<Item>& items);
  bool same(const Stamp& before, const Scene* scene, const std::map<std::string, Source>& specs, const std::vector<Item>& items,
            const GpuTexture& into) const;
  // A plain opaque picture over the whole frame: what lies under it is never seen.
  bool covers(const Pass& pass, const Item& item) const;
  std::vector<Item> resolve(const Scene& scene, const std::map<std::string, PicturePtr>& sources,
                            const std::map<std::string, Source>& specs, int W, int H, const std::optional<BgFade>& bgFade,
                            const Missing& missing);
  void gradient(RenderPass& pass, int W, int H, const std::string& from, const std::optional<std::string>& to, float alpha);
  // `opaque`: nothing under the layer shows (see `covers`), so it is drawn without blending.
  void drawLayer(Pass& pass, const Layer& layer, const GpuTexture& tex, bool card, const FxFrame* frame = nullptr,
                 bool opaque = false);
  // A layer shown inside a drawn device ("device" in its raw dictionary); false when it has no
  // geometry and is drawn plainly instead.
  bool drawDevice(Pass& pass, const Layer& layer, const GpuTexture& tex, const std::string& kind);
  std::map<std::string, std::shared_ptr<GpuPipeline>> pipelines_;
  SheetCache sheets_{3};
  CardCache cards_{40};
  PictureFileCache images_{8};
  TexturePool pool_;
  std::map<const GpuTexture*, Stamp> stamps_;
  Counts counts_;
};
