#include "Kit/KitControl.h"

#include <QKeyEvent>
#include <QMouseEvent>

KitControl::KitControl(QWidget* parent) : KitView(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
}

void KitControl::click() {
  if (isEnabled()) clicked();
}

void KitControl::clicked() {
  if (action) action();
}

void KitControl::enterEvent(QEnterEvent* event) {
  KitView::enterEvent(event);
  hover_ = true;
  update();
}

void KitControl::leaveEvent(QEvent* event) {
  KitView::leaveEvent(event);
  hover_ = false;
  update();
}

void KitControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  down_ = true;
  update();
}

void KitControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bool was = down_;
  down_ = false;
  update();
  if (!isEnabled() || !was) return;
  if (rect().contains(event->position().toPoint())) clicked();
}

void KitControl::keyPressEvent(QKeyEvent* event) {
  if (isEnabled() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    clicked();
    return;
  }
  KitView::keyPressEvent(event);
}

void KitControl::changeEvent(QEvent* event) {
  KitView::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    if (!isEnabled()) down_ = false;
    update();
  }
}
