#include "Studio/Scenes/EditPencil.h"

#include <QMouseEvent>
#include <QPainter>

#include "Kit/FlatView.h"
#include "Kit/QelIcon.h"

EditPencil::EditPencil(QWidget* parent) : KitControl(parent) {
  setObjectName("EditPencil");
  setCursor(Qt::ArrowCursor);
}

void EditPencil::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(roundedPath(bounds(), 6), QColor(0, 0, 0, 153));
  QelIcon::drawSymbol(p, "edit", bounds().center(), 12, Qt::white, 1.6);
}

void EditPencil::mousePressEvent(QMouseEvent* event) {
  KitControl::mousePressEvent(event);
  event->accept();
}

void EditPencil::mouseReleaseEvent(QMouseEvent* event) {
  KitControl::mouseReleaseEvent(event);
  event->accept();
}
