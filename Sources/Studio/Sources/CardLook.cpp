#include "Studio/Sources/CardLook.h"

#include <QPainter>

void lightCard(FlatView* view, std::optional<Token> darkBorder) {
  if (!view) return;
  QColor none(0, 0, 0, 0);
  view->setBorder(Token{darkBorder ? darkBorder->dark : none, Theme::panelLine().light}, 1);
  view->setShadow(Theme::cardShadow);
}

void GripView::paint(QPainter& p) {
  // Three dots, their lower edges 1.5, 5.25 and 9 points above the bottom.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Theme::faint().now());
  QRectF b = bounds();
  double x = b.width() / 2 - 1.25;
  for (double lower : {1.5, 5.25, 9.0}) p.drawEllipse(QRectF(x, b.height() - lower - 2.5, 2.5, 2.5));
}
