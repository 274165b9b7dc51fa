#pragma once
// Turns CPU frames into BGRA textures on the main thread: each plane goes through a
// pixel-buffer object into its own texture, and YUV frames are converted to premultiplied
// BGRA by a small shader pass. One uploader per picture: it keeps its planes, its buffers and
// its output texture and reuses them while the size stays the same.
#include <memory>

#include "Platform/Frames/CpuFrame.h"
#include "Platform/Gpu/GpuTexture.h"

class GpuPipeline;

class FrameUploader {
 public:
  FrameUploader() = default;
  ~FrameUploader();
  FrameUploader(const FrameUploader&) = delete;
  FrameUploader& operator=(const FrameUploader&) = delete;

  // Uploads the frame and returns the BGRA texture that now holds it; nothing when the
  // context is unavailable or the frame is malformed.
  TexturePtr upload(const CpuFrame& frame);
  TexturePtr texture() const { return out_; }

 private:
  bool ready(const CpuFrame& frame);
  void uploadPlane(int i, const CpuFrame& frame);
  bool convert(const CpuFrame& frame);
  TexturePtr out_;
  TexturePtr planes_[3];
  unsigned pbos_[3] = {0, 0, 0};
  CpuFrame::Format format_ = CpuFrame::Format::BGRA;
  int w_ = 0, h_ = 0;
};
