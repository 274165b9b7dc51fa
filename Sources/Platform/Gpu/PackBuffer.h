#pragma once
// A pixel-pack buffer: the GPU copies a texture into it in its own time, so reading a picture
// back never stalls the frame. Map it only after the command buffer that queued the read has
// completed; mapping earlier would wait for the GPU. Main thread, like all GL work.
#include <cstddef>
#include <cstdint>
#include <memory>

class GpuTexture;

class PackBuffer {
 public:
  // A buffer of `bytes`; nothing without a context.
  static std::unique_ptr<PackBuffer> make(size_t bytes);
  ~PackBuffer();
  PackBuffer(const PackBuffer&) = delete;
  PackBuffer& operator=(const PackBuffer&) = delete;

  size_t size() const { return size_; }
  // Queues a read of the whole texture to `offset`, rows packed, row 0 = top, bytes in the
  // texture's channel order (r, g, b, a; a BGRA8 picture therefore reads as RGBA). False when
  // the texture does not fit or cannot be read.
  bool read(GpuTexture& texture, size_t offset = 0);
  // Reads queued since the start, by every pack buffer (--idle-test reports them). Main thread.
  static uint64_t reads();
  // The buffer's bytes, or nothing; `unmap` before the next read.
  const uint8_t* map();
  void unmap();

 private:
  PackBuffer(unsigned id, size_t size) : id_(id), size_(size) {}
  unsigned id_ = 0;
  size_t size_ = 0;
  bool mapped_ = false;
};
