#include "Output/Encode/Nv12.h"

#include <QImage>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
// Rounds half up, which for these non-negative values is what lround does; plain float maths so
// the compiler can vectorise the rows.
inline uint8_t clampByte(float v) { return uint8_t(std::min(std::max(v, 0.0f), 255.0f) + 0.5f); }
inline float luma(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

// Four bytes a pixel with red at byte `R` and blue at byte `B` (green is byte 1 either way).
template <int R, int B>
void convert(const uint8_t* pixels, int stride, int width, int height, AVFrame* out) {
  const int w = std::min(width, out->width), h = std::min(height, out->height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* __restrict row = pixels + size_t(y) * size_t(stride);
    uint8_t* __restrict Y = out->data[0] + size_t(y) * size_t(out->linesize[0]);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + 4 * x;
      Y[x] = clampByte(16.0f + (219.0f / 255.0f) * luma(p[R], p[1], p[B]));
    }
  }
  for (int cy = 0; cy < h / 2; ++cy) {
    uint8_t* __restrict C = out->data[1] + size_t(cy) * size_t(out->linesize[1]);
    const uint8_t* __restrict r0 = pixels + size_t(2 * cy) * size_t(stride);
    const uint8_t* __restrict r1 = r0 + stride;
    for (int cx = 0; cx < w / 2; ++cx) {
      const uint8_t *a = r0 + 8 * cx, *b = a + 4, *c = r1 + 8 * cx, *d = c + 4;
      float blue = float(a[B] + b[B] + c[B] + d[B]) * (1.0f / 1020.0f);
      float green = float(a[1] + b[1] + c[1] + d[1]) * (1.0f / 1020.0f);
      float red = float(a[R] + b[R] + c[R] + d[R]) * (1.0f / 1020.0f);
      float l = luma(red, green, blue);
      C[2 * cx] = clampByte(128.0f + (224.0f / 1.8556f) * (blue - l));
      C[2 * cx + 1] = clampByte(128.0f + (224.0f / 1.5748f) * (red - l));
    }
  }
}
}  // namespace

namespace Nv12 {
void fromBGRA(const uint8_t* bgra, int stride, int width, int height, AVFrame* out) { convert<2, 0>(bgra, stride, width, height, out); }

void fromRGBA(const uint8_t* rgba, int stride, int width, int height, AVFrame* out) { convert<0, 2>(rgba, stride, width, height, out); }

void fromImage(const QImage& image, AVFrame* out) {
  QImage src = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32 ||
                       image.format() == QImage::Format_ARGB32_Premultiplied
                   ? image
                   : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (src.width() != out->width || src.height() != out->height)
    src = src.scaled(out->width, out->height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  fromBGRA(src.constBits(), int(src.bytesPerLine()), src.width(), src.height(), out);
}
}  // namespace Nv12
