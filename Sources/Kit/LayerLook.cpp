#include "Kit/LayerLook.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// One per view, found again by its object name so a later call amends the same look.
class LayerLook : public QObject {
 public:
  explicit LayerLook(QWidget* view) : QObject(view) { setObjectName(kName); }
  static constexpr const char* kName = "vlLayerLook";
  std::optional<Token> border, background;
  double width = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* view = static_cast<QWidget*>(watched);
    QPainter p(view);
    Theme::Drawing appearance(view);
    QRectF r = view->rect();
    if (background) p.fillRect(r, background->now());
    if (border && width > 0) {
      double inset = width / 2;
      p.setPen(QPen(border->now(), width));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(inset, inset, -inset, -inset));
    }
    return false;  // the view draws itself on top
  }
};
}  // namespace

void gfxLayerLook(QWidget* view, std::optional<Token> border, std::optional<double> width, std::optional<Token> background) {
  if (!view) return;
  auto* look = view->findChild<LayerLook*>(LayerLook::kName, Qt::FindDirectChildrenOnly);
  if (!look) {
    look = new LayerLook(view);
    view->installEventFilter(look);
  }
  if (border) look->border = border;
  if (width && std::isfinite(*width)) look->width = std::max(0.0, *width);
  if (background) look->background = background;
  view->update();
}
