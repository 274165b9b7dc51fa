#pragma once
// BGRA to NV12 (BT.709, video range) on the CPU, with the same formulas as the GPU converter:
// Y = 16 + 219 l, Cb = 128 + 224 (B - l) / 1.8556, Cr = 128 + 224 (R - l) / 1.5748, where
// l = 0.2126 R + 0.7152 G + 0.0722 B; chroma from the mean of each 2 x 2 block. Used where no
// GPU picture exists (the test pattern, tests, benchmarks) and for the program picture on a
// software renderer. Odd sizes never write outside the planes.
#include <cstdint>

struct AVFrame;
class QImage;

namespace Nv12 {
// `bgra` is width x height, `stride` bytes a row; the frame must be at least that size.
void fromBGRA(const uint8_t* bgra, int stride, int width, int height, AVFrame* out);
// The same from bytes in red, green, blue, alpha order (a picture read back from the GPU).
void fromRGBA(const uint8_t* rgba, int stride, int width, int height, AVFrame* out);
// Scales (nearest sample at destination pixel centres) when the sizes differ.
void fromImage(const QImage& image, AVFrame* out);
}  // namespace Nv12
