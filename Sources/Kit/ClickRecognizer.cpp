#include "Kit/ClickRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

ClickRecognizer::ClickRecognizer(QWidget* target, std::function<void()> r)
    : QObject(target), run(std::move(r)), target_(target) {
  target->installEventFilter(this);
}

void ClickRecognizer::fire() {
  if (run) run();
}

bool ClickRecognizer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != target_) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    pressed_ = e->button() == Qt::LeftButton && target_->isEnabled();
    return pressed_;
  }
  if (event->type() == QEvent::MouseButtonRelease && pressed_) {
    pressed_ = false;
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() == Qt::LeftButton && target_->rect().contains(e->position().toPoint())) fire();
    return true;
  }
  return false;
}
