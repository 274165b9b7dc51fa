#pragma once
// One 2-D GL texture of 8-bit BGRA premultiplied colour (or a one- or two-channel plane for
// YUV uploads). Row 0 is the top of the picture everywhere: uploads and read-backs keep the
// memory order and the shaders map y = 0 to the top, so nothing is ever flipped here.
// Owns its texture and, once rendered into, its framebuffer; both are deleted on the main
// thread in the engine context whichever thread lets go of the last reference.
#include <cstdint>
#include <memory>
#include <vector>

class GpuTexture;
using TexturePtr = std::shared_ptr<GpuTexture>;

class GpuTexture {
 public:
  enum class Format { BGRA8, R8, RG8 };

  // A texture of w x h, contents undefined; nothing when the context is unavailable or the
  // size is not positive.
  static TexturePtr make(int w, int h, Format format = Format::BGRA8);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  Format format() const { return format_; }
  unsigned id() const { return id_; }
  // The internal format GL gives the texture (GL_RGBA8 for BGRA8), asked of GL; 0 without a context.
  int internalFormat() const;
  // The framebuffer that renders into this texture, made on first use (0 on failure).
  unsigned framebuffer();

  // Copies tightly packed rows (4 bytes a pixel for BGRA8) into the whole texture.
  void upload(const uint8_t* bytes, int strideBytes = 0);
  // The same from the pixel-unpack buffer bound now (offset 0).
  void uploadFromUnpackBuffer(int strideBytes);
  // Reads a region back as BGRA bytes (4 a pixel, rows packed, row 0 = top), waiting for the
  // GPU; empty when the region is outside the texture or the texture cannot be read.
  std::vector<uint8_t> readBGRA(int x, int y, int w, int h);
  std::vector<uint8_t> readBGRA() { return readBGRA(0, 0, w_, h_); }
  // Copies a region of another texture of the same format into this one at (dx, dy), on the
  // GPU, in command order. False when either region falls outside its texture.
  bool copyFrom(const GpuTexture& src, int sx, int sy, int w, int h, int dx, int dy);
  // Linear or nearest sampling.
  void setLinear(bool linear);
  bool linear() const { return linear_; }

  // Goes up whenever the content may have changed (an upload, a render pass into it). Values are
  // unique across textures, so one remembered for a texture never matches another texture.
  uint64_t version() const { return version_; }
  void touch();
  // What the pixels are, as a key of how they were made: an upload gives a key never seen
  // before, a render pass folds what it drew from into the key the target had (or into its
  // clear colour), a copy follows its source. Equal keys, equal pixels: a picture drawn again
  // the same way keeps its key while its version moves, so a viewer shows only new pictures.
  uint64_t content() const { return content_; }
  // Set by whoever writes the pixels (render passes).
  void setContent(uint64_t key) { content_ = key; }
  // Set by whoever fills the texture when every pixel of it is opaque (decoded video): a layer
  // drawing it over the whole frame hides everything under it.
  bool opaque = false;

 private:
  GpuTexture(unsigned id, int w, int h, Format f) : id_(id), w_(w), h_(h), format_(f) {}
  unsigned id_ = 0;
  unsigned fbo_ = 0;
  int w_ = 0;
  int h_ = 0;
  Format format_;
  uint64_t version_ = 0;
  uint64_t content_ = 0;
  bool linear_ = true;
};
