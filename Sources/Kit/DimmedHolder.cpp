#include "Kit/DimmedHolder.h"

#include <QMouseEvent>

DimmedHolder::DimmedHolder(QWidget* control, QWidget* parent) : KitView(parent), control_(control) {
  setOpacity(0.5);
  control_->setParent(this);
  // Clicks over the control land on the holder, which swallows them.
  control_->setAttribute(Qt::WA_TransparentForMouseEvents);
  control_->setFocusPolicy(Qt::NoFocus);
}

void DimmedHolder::layoutChildren() { place(control_, bounds()); }

QSize DimmedHolder::sizeHint() const { return control_->sizeHint(); }

void DimmedHolder::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DimmedHolder::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void DimmedHolder::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
