#include "Studio/Stinger/StingerStill.h"

#include <algorithm>

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Media/MediaDecoder.h"

namespace {
SerialQueue& stillQueue() {
  static SerialQueue* q = new SerialQueue("stinger.still");
  return *q;
}

uint8_t clamp8(double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); }
}  // namespace

QImage StingerStill::image(const CpuFrame& f) {
  if (f.width <= 0 || f.height <= 0) return {};
  if (f.format == CpuFrame::Format::BGRA) {
    QImage out(f.planes[0].data(), f.width, f.height, f.strides[0],
               f.straight ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  if (f.format != CpuFrame::Format::YUV420) return {};
  // Limited-range YUV as the decoder hands it over.
  bool hd = f.matrix == CpuFrame::Matrix::BT709;
  double rv = hd ? 1.793 : 1.596, gu = hd ? 0.213 : 0.392, gv = hd ? 0.533 : 0.813, bu = hd ? 2.112 : 2.017;
  QImage out(f.width, f.height, QImage::Format_RGB32);
  for (int y = 0; y < f.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uint8_t* Y = f.planes[0].data() + size_t(y) * f.strides[0];
    const uint8_t* U = f.planes[1].data() + size_t(y / 2) * f.strides[1];
    const uint8_t* V = f.planes[2].data() + size_t(y / 2) * f.strides[2];
    for (int x = 0; x < f.width; ++x) {
      double l = 1.164 * (Y[x] - 16), u = U[x / 2] - 128.0, v = V[x / 2] - 128.0;
      row[x] = qRgb(clamp8(l + rv * v), clamp8(l - gu * u - gv * v), clamp8(l + bu * u));
    }
  }
  return out;
}

QImage StingerStill::decode(const std::string& path, double ms) {
  MediaDecoder::Options o;
  o.sound = false;
  o.tryHardware = false;
  o.keepAlpha = true;
  if (auto seq = MediaDecoder::sequenceOf(path)) o.sequence = seq->pattern, o.sequenceStart = seq->start;
  std::string error;
  auto d = MediaDecoder::open(path, o, &error);
  if (!d) return {};
  double t = std::max(ms, 0.0) / 1000;
  d->seek(t);
  FramePtr best;
  for (int i = 0; i < 2000; ++i) {
    auto got = d->next();
    if (got == MediaDecoder::Got::Sound) continue;
    if (got != MediaDecoder::Got::Picture) break;
    if (d->picturePts() > t + 1.0 / 60 && best) break;
    best = d->convert();
    if (d->picturePts() >= t - 1.0 / 60) break;
  }
  if (!best) return {};
  QImage img = image(*best);
  if (img.width() > kMaxSide || img.height() > kMaxSide) img = img.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return img;
}

void StingerStill::at(const std::string& path, double ms, std::function<void(QImage)> done) {
  stillQueue().async([path, ms, done = std::move(done)] {
    QImage img = decode(path, ms);
    Dispatch::main([done, img] { done(img); });
  });
}
