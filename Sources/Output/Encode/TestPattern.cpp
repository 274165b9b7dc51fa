#include "Output/Encode/TestPattern.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstring>

#include "Output/Encode/Nv12.h"

extern "C" {
#include <libavutil/frame.h>
}

std::vector<uint8_t> TestPattern::bars(int width, int height) {
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  const QColor colours[] = {QColor(191, 191, 191), QColor(191, 191, 0), QColor(0, 191, 191), QColor(0, 191, 0),
                            QColor(191, 0, 191),   QColor(191, 0, 0),   QColor(0, 0, 191)};
  for (int i = 0; i < 7; ++i) p.fillRect(QRect(i * width / 7, 0, (i + 1) * width / 7 - i * width / 7, height * 2 / 3), colours[i]);
  p.fillRect(QRect(0, height * 2 / 3, width, height - height * 2 / 3), QColor(16, 16, 16));
  p.end();
  std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) std::memcpy(out.data() + size_t(y) * width * 4, img.constScanLine(y), size_t(width) * 4);
  return out;
}

void TestPattern::paint(AVFrame* out, int64_t n) {
  const int w = out->width, h = out->height;
  if (w != w_ || h != h_) {
    w_ = w, h_ = h;
    auto bgra = bars(w, h);
    AVFrame* still = av_frame_alloc();
    still->format = out->format;
    still->width = w;
    still->height = h;
    av_frame_get_buffer(still, 64);
    Nv12::fromBGRA(bgra.data(), w * 4, w, h, still);
    y_.resize(size_t(w) * h);
    uv_.resize(size_t(w) * (h / 2));
    for (int y = 0; y < h; ++y) std::memcpy(&y_[size_t(y) * w], still->data[0] + size_t(y) * still->linesize[0], size_t(w));
    for (int y = 0; y < h / 2; ++y) std::memcpy(&uv_[size_t(y) * w], still->data[1] + size_t(y) * still->linesize[1], size_t(w));
    av_frame_free(&still);
  }
  for (int y = 0; y < h; ++y) std::memcpy(out->data[0] + size_t(y) * out->linesize[0], &y_[size_t(y) * w], size_t(w));
  for (int y = 0; y < h / 2; ++y) std::memcpy(out->data[1] + size_t(y) * out->linesize[1], &uv_[size_t(y) * w], size_t(w));
  // A white bar sweeping across the lower third, one step per frame.
  int barW = std::max(2, w / 32) & ~1;
  int x0 = int((n * 8) % std::max(1, w - barW)) & ~1;
  for (int y = h * 2 / 3; y < h; ++y) std::memset(out->data[0] + size_t(y) * out->linesize[0] + x0, 235, size_t(barW));
  // A patch of moving grain, so the encoder works as it would on a camera picture.
  uint32_t seed = uint32_t(n) * 2654435761u + 1u;
  for (int y = h / 3; y < h * 2 / 3; ++y) {
    uint8_t* row = out->data[0] + size_t(y) * out->linesize[0];
    for (int x = w * 2 / 3; x < w; ++x) {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      row[x] = uint8_t(16 + (seed % 220));
    }
  }
  // The frame number as binary blocks along the top edge.
  int cell = std::max(2, w / 64) & ~1;
  for (int bit = 0; bit < 16; ++bit) {
    uint8_t v = (n >> bit) & 1 ? 235 : 16;
    for (int y = 0; y < cell && y < h; ++y)
      std::memset(out->data[0] + size_t(y) * out->linesize[0] + bit * cell, v, size_t(std::min(cell, w - bit * cell)));
  }
}
