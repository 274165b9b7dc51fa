#include "Engine/Sources/CameraFrames.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {
// Source pixel format and bytes a pixel (of the first plane) for the formats libv4l2 offers.
bool pixelFormat(uint32_t fourcc, AVPixelFormat& fmt, int& bytes) {
  switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: fmt = AV_PIX_FMT_YUYV422, bytes = 2; return true;
    case V4L2_PIX_FMT_UYVY: fmt = AV_PIX_FMT_UYVY422, bytes = 2; return true;
    case V4L2_PIX_FMT_RGB24: fmt = AV_PIX_FMT_RGB24, bytes = 3; return true;
    case V4L2_PIX_FMT_BGR24: fmt = AV_PIX_FMT_BGR24, bytes = 3; return true;
    default: return false;
  }
}
}  // namespace

CameraFrames::CameraFrames() = default;
CameraFrames::~CameraFrames() { sws_freeContext(sws_); }

FramePtr CameraFrames::make(const uint8_t* data, size_t size, const vl_capture_frame& in, int w, int h) {
  AVPixelFormat src;
  int bytes;
  if (!pixelFormat(in.fourcc, src, bytes) || in.width <= 0 || in.height <= 0 || w <= 0 || h <= 0) return nullptr;
  if (in.stride < in.width * bytes || size < static_cast<size_t>(in.stride) * static_cast<size_t>(in.height)) return nullptr;
  const bool packed = in.fourcc == V4L2_PIX_FMT_YUYV || in.fourcc == V4L2_PIX_FMT_UYVY;
  if (packed && in.width == w && in.height == h && in.stride % 4 == 0) {
    FramePtr f = pool_->get(in.fourcc == V4L2_PIX_FMT_YUYV ? CpuFrame::Format::YUYV : CpuFrame::Format::UYVY, w, h);
    if (!f) return nullptr;
    const size_t row = static_cast<size_t>(f->strides[0]);
    for (int y = 0; y < h; ++y)
      std::memcpy(f->planes[0].data() + row * static_cast<size_t>(y), data + static_cast<size_t>(in.stride) * static_cast<size_t>(y), row);
    f->matrix = h <= 576 ? CpuFrame::Matrix::BT601 : CpuFrame::Matrix::BT709;
    return f;
  }
  // Aspect fill: the largest centred part of the source with the output's shape.
  int cw = in.width, ch = in.height;
  if (static_cast<int64_t>(cw) * h > static_cast<int64_t>(ch) * w) cw = static_cast<int>(static_cast<int64_t>(ch) * w / h);
  else ch = static_cast<int>(static_cast<int64_t>(cw) * h / w);
  cw = std::max(2, cw - cw % 2), ch = std::max(1, ch);
  int cx = (in.width - cw) / 2, cy = (in.height - ch) / 2;
  cx -= cx % 2;  // a packed pair is never split
  FramePtr f = pool_->get(CpuFrame::Format::BGRA, w, h);
  if (!f) return nullptr;
  sws_ = sws_getCachedContext(sws_, cw, ch, src, w, h, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return nullptr;
  const int* coeffs = sws_getCoefficients(in.height <= 576 ? SWS_CS_ITU601 : SWS_CS_ITU709);
  sws_setColorspaceDetails(sws_, coeffs, 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
  const uint8_t* srcPlanes[4] = {data + static_cast<size_t>(cy) * static_cast<size_t>(in.stride) + static_cast<size_t>(cx * bytes), nullptr, nullptr, nullptr};
  int srcStrides[4] = {in.stride, 0, 0, 0};
  uint8_t* dst[4] = {f->planes[0].data(), nullptr, nullptr, nullptr};
  int dstStrides[4] = {f->strides[0], 0, 0, 0};
  sws_scale(sws_, srcPlanes, srcStrides, 0, ch, dst, dstStrides);
  return f;
}
