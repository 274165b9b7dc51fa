#include "Studio/Toolbar/ToolScroller.h"

#include <QWheelEvent>
#include <cmath>

#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Toolbar/ToolArrow.h"
#include "Studio/Toolbar/ToolFade.h"

ToolScroller::ToolScroller(QWidget* parent)
    : KitView(parent), content(new KitView(this)), left(new ToolArrow(true, this)), right(new ToolArrow(false, this)),
      fade(new ToolFade(Theme::s1(), this)), timer_(std::make_unique<Timer>()) {
  fade->stackUnder(left);
  left->hide();
  right->hide();
  left->onPress = [this] { go(-1); };
  right->onPress = [this] { go(1); };
}

ToolScroller::~ToolScroller() = default;

void ToolScroller::place() {
  double W = bounds().width(), H = bounds().height(), C = contentWidth;
  offset = std::min(std::max(0.0, C - W), std::max(0.0, offset));
  double x = W >= C ? std::round((W - C) / 2) : -offset;
  KitView::place(content, QRectF(x, 0, std::max(1.0, C), H));
  bool fits = W >= C;
  left->setVisible(!fits && offset > 2);
  right->setVisible(!fits && offset < std::max(0.0, C - W) - 2);
  KitView::place(fade, QRectF(0, 0, W, H));
  fade->setEnds(left->isVisibleTo(this), right->isVisibleTo(this));
  fade->raise();
  KitView::place(left, QRectF(-2, 16, 26, 26));
  KitView::place(right, QRectF(W - 26 + 2, 16, 26, 26));
  left->raise();
  right->raise();
}

void ToolScroller::go(int d) {
  double W = bounds().width();
  double start = target.value_or(offset);
  target = std::min(std::max(0.0, start + d * W * 0.7), std::max(0.0, contentWidth - W));
  timer_->repeat(1.0 / 60, [this] {
    if (!target) return timer_->stop();
    double step = (*target - offset) * 0.22;
    if (std::abs(step) < 0.5) {
      offset = *target;
      target.reset();
      timer_->stop();
    } else {
      offset += step;
    }
    place();
  });
}

bool ToolScroller::scrollBy(double amount) {
  if (bounds().width() >= contentWidth) return false;
  target.reset();
  timer_->stop();
  offset -= amount;
  place();
  return true;
}

void ToolScroller::wheelEvent(QWheelEvent* event) {
  // A classic wheel notch (120 eighths of a degree) moves 10 points; touchpads give points.
  QPointF d = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * 10 : QPointF(event->pixelDelta()) / zoom();
  double amount = std::abs(d.y()) > std::abs(d.x()) ? d.y() : -d.x();
  if (!scrollBy(amount)) event->ignore();
}
