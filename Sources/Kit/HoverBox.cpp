#include "Kit/HoverBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/Theme.h"

HoverBox::HoverBox(double r, QWidget* parent) : KitView(parent), radius(r) {
  setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_Hover);
}

void HoverBox::paint(QPainter& p) {
  if (!hover) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(roundedPath(bounds(), radius), Theme::s2().now());
}

void HoverBox::enterEvent(QEnterEvent*) {
  hover = true;
  update();
}

void HoverBox::leaveEvent(QEvent*) {
  hover = false;
  update();
}

void HoverBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void HoverBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (onClick) onClick();
}
