#pragma once
// Turns a captured buffer into a frame of the wanted size. YUYV at that size is handed on as
// packed 4:2:2 (converted on the GPU); anything else is scaled with libswscale to fill the size,
// cropping the sides or top and bottom that do not fit (aspect fill). One per stream thread.
#include <cstdint>
#include <memory>

#include "Platform/Capture/CaptureApi.h"
#include "Platform/Frames/FramePool.h"

struct SwsContext;

class CameraFrames {
 public:
  CameraFrames();
  ~CameraFrames();
  CameraFrames(const CameraFrames&) = delete;
  CameraFrames& operator=(const CameraFrames&) = delete;

  // Nothing when the buffer is shorter than its rows or the pixel format is unknown.
  FramePtr make(const uint8_t* data, size_t size, const vl_capture_frame& info, int w, int h);

 private:
  std::shared_ptr<FramePool> pool_ = FramePool::make();
  SwsContext* sws_ = nullptr;
};
