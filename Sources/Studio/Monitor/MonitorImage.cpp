#include "Studio/Monitor/MonitorImage.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "Engine/Compositor.h"
#include "Engine/Sources/Latency.h"
#include "Platform/Dispatch/Clock.h"
#include "Studio/Monitor/MonitorView.h"
#include "Studio/Monitor/Presents.h"

MonitorImage::MonitorImage(std::function<Compositor*()> compositor, std::function<TexturePtr()> source, QWidget* parent)
    : QWidget(parent), compositor_(std::move(compositor)), source_(std::move(source)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize MonitorImage::drawableSize(QSize pixels) {
  int w = std::clamp(pixels.width(), 16, 960);
  int h = std::clamp(pixels.height(), 9, 540);
  return {w, h};
}

void MonitorImage::present() {
  if (!isVisible() || width() <= 0 || height() <= 0) return;
  if (readback_.full()) {
    ++MonitorView::skipped;
    return;
  }
  Compositor* comp = compositor_ ? compositor_() : nullptr;
  TexturePtr texture = source_ ? source_() : nullptr;
  if (!comp || !texture) return;
  QSize read = drawable();
  if (read != read_) pace.forget();
  double now = Clock::shared().now();
  if (!pace.due(texture->content(), now)) {
    ++MonitorView::kept;
    return;
  }
  auto cb = comp->commandBuffer();
  TexturePtr small = cb ? comp->pool().get(read.width(), read.height()) : nullptr;
  if (!small || !comp->blit(*cb, *small, *texture)) return;
  double stamp = Latency::shared().lastCamPTS.load();
  bool queued = readback_.read(small, *cb, [self = QPointer<MonitorImage>(this), stamp](QImage picture) {
    if (self) self->take(std::move(picture), stamp);
  });
  cb->commit();
  if (!queued) return;
  read_ = read;
  pace.presented(texture->content(), now);
  Presents::count(role);
}

void MonitorImage::take(QImage picture, double stamp) {
  picture_ = std::move(picture);
  stamp_ = stamp;
  fresh_ = true;
  ++pictures;
  update();
}

void MonitorImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) return p.fillRect(rect(), Qt::black);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(rect()), picture_);
  if (!fresh_) return;
  fresh_ = false;
  ++MonitorView::shown;
  if (stamp_ > 0) Latency::shared().add("screen", Clock::shared().now() - stamp_);
}
