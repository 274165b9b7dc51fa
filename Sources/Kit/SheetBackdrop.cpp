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

// Renders a widget and its children. OpenGL views (monitors) are left dark: rendering one reads
// its picture back from the GPU, which would stall the main thread ten times a second.
void SheetBackdrop::renderTree(QPainter& p, QWidget* w, QPoint at) {
  if (w->inherits("QOpenGLWidget")) {
    p.fillRect(QRect(at, w->size()), Qt::black);
    return;
  }
  bool glInside = false;
  for (QWidget* kid : w->findChildren<QWidget*>())
    if (kid->inherits("QOpenGLWidget") && kid->isVisible()) glInside = true;
  if (!glInside) {  // the common case: one render of the whole subtree
    w->render(&p, at, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return;
  }
  w->render(&p, at, QRegion(), QWidget::DrawWindowBackground);
  p.save();
  p.setClipRect(QRect(at, w->size()), Qt::IntersectClip);
  for (QObject* child : w->children()) {
    auto* kid = qobject_cast<QWidget*>(child);
    if (kid && kid->isVisible() && !kid->isWindow()) renderTree(p, kid, at + kid->pos());
  }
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
      if (w && w->isVisible() && !w->isWindow()) renderTree(p, w, w->pos());
    }
  }
  blur(out, std::max(1, int(std::lround(blurPoints * scale * 0.8))));
  return out;
}

namespace {
// The picture turned about its diagonal (rows become columns), 4-byte pixels.
QImage transposed(const QImage& in) {
  QImage out(in.height(), in.width(), in.format());
  const int w = in.width(), h = in.height();
  const qsizetype outStride = out.bytesPerLine() / 4;
  auto* dst = reinterpret_cast<uint32_t*>(out.bits());
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(in.constScanLine(y));
    for (int x = 0; x < w; ++x) dst[x * outStride + y] = src[x];
  }
  return out;
}

// One vertical box pass: a running sum per column, walked down the rows (two plain loops a
// row, which the compiler vectorises).
// Vectorised even where the build leaves loops scalar (plain -O2).
[[gnu::optimize("O3")]] void columnPass(uchar* bits, int w, int h, qsizetype stride, int radius, std::vector<uint32_t>& sum) {
  const uint32_t scale = (1u << 16) / uint32_t(2 * radius + 1);
  const size_t n = size_t(w) * 4;
  std::vector<uchar> copy(n * size_t(h));
  for (int y = 0; y < h; ++y) std::memcpy(&copy[n * size_t(y)], bits + y * stride, n);
  auto row = [&](int y) -> const uchar* { return &copy[n * size_t(std::clamp(y, 0, h - 1))]; };
  sum.assign(n, 0);
  uint32_t* __restrict s = sum.data();
  for (int i = -radius; i <= radius; ++i) {
    const uchar* __restrict r = row(i);
    for (size_t k = 0; k < n; ++k) s[k] += r[k];
  }
  for (int y = 0; y < h; ++y) {
    uchar* __restrict out = bits + y * stride;
    for (size_t k = 0; k < n; ++k) out[k] = uchar((s[k] * scale + (1u << 15)) >> 16);  // rounded: truncating would darken each pass
    const uchar* __restrict in = row(y + radius + 1);
    const uchar* __restrict gone = row(y - radius);
    for (size_t k = 0; k < n; ++k) s[k] += uint32_t(in[k]) - uint32_t(gone[k]);
  }
}
}  // namespace

void SheetBackdrop::blur(QImage& image, int radius) {
  if (image.isNull() || radius < 1) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Column passes vectorise well; the rows get theirs on the transposed picture.
  std::vector<uint32_t> sums;
  for (int turn = 0; turn < 2; ++turn) {
    for (int pass = 0; pass < 3; ++pass) columnPass(image.bits(), image.width(), image.height(), image.bytesPerLine(), radius, sums);
    image = transposed(image);
  }
}
