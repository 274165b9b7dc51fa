#include "Kit/SheetBackdrop.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <vector>

void SheetBackdrop::setOn(bool on) {
  if (on == this->on()) return;
  if (!on) {
    timer_.stop();
    picture_ = QImage();
    return;
  }
  refresh();
  timer_.repeat(0.1, [this] { refresh(); });
}

void SheetBackdrop::refresh() {
  if (!host_ || !host_->isVisible()) return;
  picture_ = under(host_);
  host_->update();
}

void SheetBackdrop::paint(QPainter& p) const {
  if (picture_.isNull() || !host_) return;
  p.save();
  p.setOpacity(1);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(host_->rect()), picture_);
  p.restore();
}

QImage SheetBackdrop::under(QWidget* host, double scale, double blurPoints) {
  QWidget* parent = host ? host->parentWidget() : nullptr;
  if (!parent || host->width() <= 0 || host->height() <= 0) return {};
  QSize size(std::max(1, int(std::ceil(host->width() * scale))), std::max(1, int(std::ceil(host->height() * scale))));
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(parent->palette().window().color());
  {
    QPainter p(&out);
    p.scale(scale, scale);
    p.translate(-host->pos());
    parent->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* child : parent->children()) {  // bottom to top, up to the host
      if (child == host) break;
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || !w->isVisible() || w->isWindow()) continue;
      w->render(&p, w->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
  }
  blur(out, std::max(1, int(std::lround(blurPoints * scale * 0.8))));
  return out;
}

namespace {
// One horizontal box pass over every row; the edges repeat the outermost pixel.
void rowPass(uchar* bits, int w, int h, qsizetype stride, int radius) {
  const uint32_t scale = (1u << 16) / uint32_t(2 * radius + 1);  // a multiply in place of a division
  std::vector<uchar> line(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    uchar* row = bits + y * stride;
    std::memcpy(line.data(), row, line.size());
    uint32_t s[4];
    for (int c = 0; c < 4; ++c) {
      s[c] = 0;
      for (int i = -radius; i <= radius; ++i) s[c] += line[size_t(std::clamp(i, 0, w - 1)) * 4 + c];
    }
    for (int x = 0; x < w; ++x) {
      const uchar* in = &line[size_t(std::min(x + radius + 1, w - 1)) * 4];
      const uchar* out = &line[size_t(std::max(x - radius, 0)) * 4];
      for (int c = 0; c < 4; ++c) {
        row[x * 4 + c] = uchar((s[c] * scale) >> 16);
        s[c] += uint32_t(in[c]) - uint32_t(out[c]);
      }
    }
  }
}

// One vertical box pass: a running sum per column, walked down the rows (cache friendly).
void columnPass(uchar* bits, int w, int h, qsizetype stride, int radius, std::vector<uint32_t>& sum) {
  const uint32_t scale = (1u << 16) / uint32_t(2 * radius + 1);
  const size_t n = size_t(w) * 4;
  std::vector<uchar> copy(n * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(&copy[n * size_t(y)], bits + y * stride, n);
  auto row = [&](int y) { return &copy[n * size_t(std::clamp(y, 0, h - 1))]; };
  sum.assign(n, 0);
  for (int i = -radius; i <= radius; ++i) {
    const uchar* r = row(i);
    for (size_t k = 0; k < n; ++k) sum[k] += r[k];
  }
  for (int y = 0; y < h; ++y) {
    uchar* out = bits + y * stride;
    const uchar* in = row(y + radius + 1);
    const uchar* gone = row(y - radius);
    for (size_t k = 0; k < n; ++k) {
      out[k] = uchar((sum[k] * scale) >> 16);
      sum[k] += uint32_t(in[k]) - uint32_t(gone[k]);
    }
  }
}
}  // namespace

void SheetBackdrop::blur(QImage& image, int radius) {
  if (image.isNull() || radius < 1) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<uint32_t> sums;
  uchar* bits = image.bits();
  for (int pass = 0; pass < 3; ++pass) rowPass(bits, image.width(), image.height(), image.bytesPerLine(), radius);
  for (int pass = 0; pass < 3; ++pass) columnPass(bits, image.width(), image.height(), image.bytesPerLine(), radius, sums);
}
