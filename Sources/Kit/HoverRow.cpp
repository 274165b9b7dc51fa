#include "Kit/HoverRow.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"

HoverRow::HoverRow(std::function<void()> act, Draw d, QWidget* parent) : KitControl(parent), draw(std::move(d)) { action = std::move(act); }

void HoverRow::paint(QPainter& p) {
  QPainterPath path = roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius);
  std::optional<Token> border;
  if (hover()) {
    p.fillPath(path, hoverFill.now());
    border = hoverBorder;
  } else {
    if (baseFill) p.fillPath(path, baseFill->now());
    border = baseBorder;
  }
  if (border) p.strokePath(path, QPen(border->now(), 1));
  if (draw) draw(p, rect(), hover());
}

ClosureMenuItem::ClosureMenuItem(const QString& title, std::function<void()> r, QObject* parent) : QAction(title, parent), run(std::move(r)) {
  // An item with nothing to run (a heading) is never shown as choosable.
  if (!run) setEnabled(false);
  connect(this, &QAction::triggered, this, [this] {
    if (run) run();
  });
}
