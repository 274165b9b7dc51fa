#include "Kit/ShIconButton.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "Kit/FlatView.h"
#include "Kit/QelIcon.h"

ShIconButton::ShIconButton(const QString& i, double s, std::function<void()> act, QWidget* parent)
    : KitControl(parent), icon(i), iconSize(s) {
  action = std::move(act);
}

QColor ShIconButton::inkNow() const {
  QColor c = (hover() && isEnabled() ? Theme::fg() : Theme::mut()).now();
  c.setAlphaF(isEnabled() ? 1 : 0.4f);
  return c;
}

void ShIconButton::paint(QPainter& p) {
  QRectF b = bounds();  // design points: the painter is already scaled by the zoom
  if (hover() && isEnabled()) p.fillPath(roundedPath(b, 8), Theme::isLight() ? QColor(0, 0, 0, 15) : QColor(255, 255, 255, 18));
  QRectF box(b.center().x() - iconSize / 2, b.center().y() - iconSize / 2, iconSize, iconSize);
  QelIcon::draw(p, icon.toStdString(), box, inkNow(), 1.75);
}

bool ShIconButton::hasOwnClose(QWidget* root, QWidget* container) {
  if (!root || !container) return false;
  std::vector<QWidget*> todo{root};
  while (!todo.empty()) {
    QWidget* v = todo.back();
    todo.pop_back();
    auto* b = qobject_cast<ShIconButton*>(v);
    if (b && b->icon == "close" && b->iconSize >= 14 && !b->isHidden() && (b->parentWidget() || b->isWindow())) {
      QWidget* top = container->window();
      QPoint at = b->window() == top ? b->mapTo(top, QPoint()) - container->mapTo(top, QPoint())
                                     : container->mapFromGlobal(b->mapToGlobal(QPoint()));
      QRect r(at, b->size());
      double h = container->height(), w = container->width();
      if (r.width() > 0 && std::min<double>(r.top(), h - (r.top() + r.height())) < 80 && w - (r.left() + r.width()) < 90) return true;
    }
    for (auto* kid : v->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) todo.push_back(kid);
  }
  return false;
}
