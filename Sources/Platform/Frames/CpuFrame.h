#pragma once
// A picture in CPU memory as decoders, painters and capture devices hand it over: BGRA
// (premultiplied, 4 bytes a pixel), NV12 (Y plane + interleaved UV at half size), planar
// YUV 4:2:0, or packed 4:2:2 as cameras and cards deliver it (YUYV: Y0 U Y1 V for each pair of
// pixels; UYVY: U Y0 V Y1), or BGRX (BGRA whose fourth byte means nothing: every pixel is
// opaque, as screens are read). Row 0 is the top. Frames come from a FramePool and go back to
// it when released; a capture may instead lend memory of its own (`lent`), held by `hold`
// until the frame goes.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct CpuFrame {
  enum class Format { BGRA, NV12, YUV420, YUYV, UYVY, BGRX };
  // Colour matrix of YUV frames (limited range).
  enum class Matrix { BT601, BT709 };

  Format format = Format::BGRA;
  Matrix matrix = Matrix::BT709;
  int width = 0;
  int height = 0;
  double time = 0;  // presentation time in seconds, as the producer counts it
  bool straight = false;  // BGRA whose colour is not multiplied by its alpha (decoded video with alpha)
  std::array<std::vector<uint8_t>, 3> planes;
  std::array<int, 3> strides{};  // bytes a row
  // Memory read in place of `planes` (a shared-memory screen image), and what keeps it alive.
  std::array<const uint8_t*, 3> lent{};
  std::array<size_t, 3> lentSize{};
  std::shared_ptr<const void> hold;

  const uint8_t* bytes(int i) const { return lent[i] ? lent[i] : planes[i].data(); }
  size_t byteCount(int i) const { return lent[i] ? lentSize[i] : planes[i].size(); }

  bool packed422() const { return format == Format::YUYV || format == Format::UYVY; }
  bool rgb() const { return format == Format::BGRA || format == Format::BGRX; }
  int planeCount() const { return rgb() || packed422() ? 1 : format == Format::NV12 ? 2 : 3; }
  // Size in elements of plane i: chroma planes are half size, rounded up; a packed 4:2:2
  // plane holds one 4-byte element for each pair of pixels.
  int planeWidth(int i) const { return i == 0 && !packed422() ? width : (width + 1) / 2; }
  int planeHeight(int i) const { return i == 0 ? height : (height + 1) / 2; }
  // Bytes an element of plane i.
  int planeBytes(int i) const {
    return rgb() || packed422() ? 4 : (format == Format::NV12 && i == 1) ? 2 : 1;
  }
};

using FramePtr = std::shared_ptr<CpuFrame>;
