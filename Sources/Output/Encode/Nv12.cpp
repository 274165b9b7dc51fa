#include "Output/Encode/Nv12.h"

#include <QImage>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

namespace {
inline uint8_t clampByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
inline float luma(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
}  // namespace

namespace Nv12 {
void fromBGRA(const uint8_t* bgra, int stride, int width, int height, AVFrame* out) {
  const int w = std::min(width, out->width), h = std::min(height, out->height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = bgra + size_t(y) * size_t(stride);
    uint8_t* Y = out->data[0] + size_t(y) * size_t(out->linesize[0]);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + 4 * x;
      Y[x] = clampByte(16.0f + 219.0f * luma(p[2], p[1], p[0]) / 255.0f);
    }
  }
  for (int cy = 0; cy < h / 2; ++cy) {
    uint8_t* C = out->data[1] + size_t(cy) * size_t(out->linesize[1]);
    const uint8_t* r0 = bgra + size_t(2 * cy) * size_t(stride);
    const uint8_t* r1 = r0 + stride;
    for (int cx = 0; cx < w / 2; ++cx) {
      const uint8_t *a = r0 + 8 * cx, *b = a + 4, *c = r1 + 8 * cx, *d = c + 4;
      float B = (a[0] + b[0] + c[0] + d[0]) / 1020.0f;
      float G = (a[1] + b[1] + c[1] + d[1]) / 1020.0f;
      float R = (a[2] + b[2] + c[2] + d[2]) / 1020.0f;
      float l = luma(R, G, B);
      C[2 * cx] = clampByte(128.0f + 224.0f * (B - l) / 1.8556f);
      C[2 * cx + 1] = clampByte(128.0f + 224.0f * (R - l) / 1.5748f);
    }
  }
}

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
