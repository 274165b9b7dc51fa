#include "Kit/SheetBackdrop.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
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
// One box pass along rows (or columns) of 4-byte pixels.
void boxPass(uchar* bits, int w, int h, qsizetype stride, int radius, bool rows) {
  int n = rows ? w : h, lines = rows ? h : w;
  std::vector<uchar> copy(size_t(n) * 4);
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) { return rows ? bits + line * stride + i * 4 : bits + i * stride + line * 4; };
    for (int i = 0; i < n; ++i) std::copy_n(at(i), 4, &copy[size_t(i) * 4]);
    int sum[4] = {0, 0, 0, 0};
    auto get = [&](int i, int c) { return int(copy[size_t(std::clamp(i, 0, n - 1)) * 4 + c]); };
    for (int c = 0; c < 4; ++c)
      for (int i = -radius; i <= radius; ++i) sum[c] += get(i, c);
    int span = 2 * radius + 1;
    for (int i = 0; i < n; ++i) {
      uchar* px = at(i);
      for (int c = 0; c < 4; ++c) {
        px[c] = uchar(sum[c] / span);
        sum[c] += get(i + radius + 1, c) - get(i - radius, c);
      }
    }
  }
}
}  // namespace

void SheetBackdrop::blur(QImage& image, int radius) {
  if (image.isNull() || radius < 1) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(image.bits(), image.width(), image.height(), image.bytesPerLine(), radius, true);
    boxPass(image.bits(), image.width(), image.height(), image.bytesPerLine(), radius, false);
  }
}
