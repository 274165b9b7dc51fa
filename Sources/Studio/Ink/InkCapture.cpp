#include "Studio/Ink/InkCapture.h"

#include <QMouseEvent>

#include "Studio/Ink/MonitorInk.h"

InkCapture::InkCapture(QWidget* parent) : KitView(parent) {
  setCursor(Qt::CrossCursor);
  setMouseTracking(false);
}

QPointF InkCapture::share(QMouseEvent* event) const {
  QPointF p = event->position();
  return {width() > 0 ? p.x() / width() : 0, height() > 0 ? p.y() / height() : 0};
}

void InkCapture::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  down_ = true;
  MonitorInk::shared().begin(share(event));
}

void InkCapture::mouseMoveEvent(QMouseEvent* event) {
  if (down_) MonitorInk::shared().move(share(event));
}

void InkCapture::mouseReleaseEvent(QMouseEvent* event) {
  if (!down_ || event->button() != Qt::LeftButton) return;
  down_ = false;
  MonitorInk::shared().end();
}
