#include "Studio/Monitor/MonitorImage.h"

#include <QPainter>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"

MonitorImage::MonitorImage(std::function<TexturePtr()> source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MonitorImage::present() {
  double now = Clock::shared().now();
  if (lastAsk_ >= 0 && now - lastAsk_ < 0.5) return;
  lastAsk_ = now;
  update();
}

void MonitorImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  TexturePtr t = source_ ? source_() : nullptr;
  if (!t || !GpuContext::shared().makeCurrent()) return;
  auto bytes = t->readBGRA();
  if (bytes.empty()) return;
  QImage image(bytes.data(), t->width(), t->height(), t->width() * 4, QImage::Format_ARGB32_Premultiplied);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(rect()), image);
}
