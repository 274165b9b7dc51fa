#include "Studio/Ink/InkButton.h"

#include <QPainter>

#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

InkButton::InkButton(QWidget* parent) : KitControl(parent) { setToolTip("Draw on the picture"); }

void InkButton::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = on ? Theme::acc().now() : QColor(20, 22, 26, hover() ? 235 : 200);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.setBrush(fill);
  p.drawEllipse(b);
  QelIcon::drawSymbol(p, "pencil", b.center(), 16, Qt::white);
}
