#include "Studio/Transition/TransitionSelect.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "Engine/TransitionList.h"
#include "Kit/EdInk.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/Theme.h"

TransitionSelect::TransitionSelect(QWidget* parent) : SelectBase(listed(), "fade", {}, parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName("Transition");
}

SelectBase::Options TransitionSelect::listed() {
  Options out;
  for (const auto& k : TransitionList::all()) out.emplace_back(QString::fromStdString(k.id), QString::fromStdString(k.label));
  return out;
}

void TransitionSelect::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
    case Qt::Key_Up: return open();
    default: KitView::keyPressEvent(event);
  }
}

void TransitionSelect::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  QPainterPath shape = roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 12);
  p.fillPath(shape, Form::fieldFill().now());
  p.strokePath(shape, QPen(Form::fieldBorder().now(), 1));
  QFont f = KitFont::spaced(KitFont::system(11), -0.11);
  double room = std::max(b.width() - 30, 0.0);
  p.setFont(f);
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(10, 0, room, b.height()), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(f).elidedText(shownTitle(), Qt::ElideRight, room));
  QPainterPath chevron;
  QPointF c(b.width() - 8.25, b.height() / 2);
  chevron.moveTo(c + QPointF(-3.25, -1.65));
  chevron.lineTo(c + QPointF(0, 1.65));
  chevron.lineTo(c + QPointF(3.25, -1.65));
  p.strokePath(chevron, QPen(Theme::fg().now(), 1.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
