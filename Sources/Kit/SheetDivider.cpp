#include "Kit/SheetDivider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"

SheetDivider::SheetDivider(QWidget* parent) : KitView(parent) {
  setCursor(Qt::SizeHorCursor);
  setAttribute(Qt::WA_Hover);
}

void SheetDivider::press(double x) {
  dragging = true;
  lastX = x;
  update();
}

void SheetDivider::drag(double x) {
  double dx = x - lastX;
  lastX = x;
  if (dx != 0 && onDrag) onDrag(dx);
}

void SheetDivider::release() {
  dragging = false;
  update();
  if (onEnd) onEnd();
}

void SheetDivider::enterEvent(QEnterEvent* event) {
  KitView::enterEvent(event);
  hover = true;
  update();
}

void SheetDivider::leaveEvent(QEvent* event) {
  KitView::leaveEvent(event);
  hover = false;
  update();
}

void SheetDivider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) press(event->scenePosition().x());
}

void SheetDivider::mouseMoveEvent(QMouseEvent* event) {
  if (dragging) drag(event->scenePosition().x());
}

void SheetDivider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragging) release();
}

void SheetDivider::paint(QPainter& p) {
  if (!hover && !dragging) return;
  QRectF bar(width() / 2.0 - 2, height() / 2.0 - 22, 4, 44);
  p.fillPath(roundedPath(bar, 2), (dragging ? Theme::acc() : Theme::s5()).now());
}
