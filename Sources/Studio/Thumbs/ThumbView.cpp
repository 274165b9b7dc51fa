#include "Studio/Thumbs/ThumbView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Kit/FlatView.h"
#include "Studio/Thumbs/ThumbHub.h"
#include "Studio/Thumbs/ThumbPlaceholder.h"

ThumbView::ThumbView(ThumbContent c, double radius, QWidget* parent) : KitView(parent), content(std::move(c)), radius_(radius) {
  setObjectName("thumb");
  ph = new ThumbPlaceholder(this);
  ph->hide();
  sizeDrawable();
  ThumbHub::shared().add(this);
}

ThumbView::~ThumbView() { ThumbHub::shared().remove(this); }

QSize ThumbView::drawableSize(double pixelsWide) {
  double w = std::isfinite(pixelsWide) ? std::min(pixelsWide, 384.0) : 384.0;
  int width = std::max(16, int(std::floor(w)));
  int height = std::max(9, int(std::floor(std::min(w, 384.0) * 9 / 16)));
  return {width, height};
}

void ThumbView::sizeDrawable() {
  double scale = window() && window()->windowHandle() ? zoom() * devicePixelRatioF() : 2 * zoom();
  QSize next = drawableSize(bounds().width() * scale);
  if (next != drawable_) {
    drawable_ = next;
    state.stale = true;
  }
}

int ThumbView::freeSlot() const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].busy) return int(i);
  return -1;
}

void ThumbView::handOver(int slot, QSize size) {
  Slot& s = slots_[size_t(slot)];
  s.busy = false;
  state.inFlight = std::max(0, state.inFlight - 1);
  if (!s.pack) return;
  const uint8_t* bytes = s.pack->map();
  if (bytes && size_t(size.width()) * size_t(size.height()) * 4 <= s.pack->size()) {
    // The pack buffer reads a BGRA texture in RGBA order.
    QImage rgba(bytes, size.width(), size.height(), size.width() * 4, QImage::Format_RGBA8888_Premultiplied);
    picture_ = rgba.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ++pictures;
    update();
  }
  s.pack->unmap();
}

void ThumbView::paint(QPainter& p) {
  QRectF b = bounds();
  QPainterPath clip = roundedPath(b, radius_);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(clip, Qt::black);
  if (picture_.isNull()) return;
  p.save();
  p.setClipPath(clip);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(b, picture_);
  p.restore();
}

void ThumbView::resizeEvent(QResizeEvent* event) {
  KitView::resizeEvent(event);
  ph->setGeometry(rect());
  sizeDrawable();
}

void ThumbView::changeEvent(QEvent* event) {
  KitView::changeEvent(event);
  if (event->type() == QEvent::ParentChange) {
    sizeDrawable();
    state.stale = true;
  }
}

bool ThumbView::event(QEvent* event) {
  // Moving to another window or screen changes the scale the picture is drawn at.
  if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
    sizeDrawable();
    if (event->type() == QEvent::ScreenChangeInternal) state.stale = true;
  }
  return KitView::event(event);
}
