#include "Studio/Thumbs/ThumbView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Kit/FlatView.h"
#include "Studio/Monitor/Presents.h"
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

void ThumbView::handOver(QImage picture) {
  picture_ = std::move(picture);
  ++pictures;
  Presents::count("thumbs");
  update();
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
