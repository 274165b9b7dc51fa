#include "Kit/KitControl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "App/Hook.h"

KitControl::KitControl(QWidget* parent) : KitView(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
}

void KitControl::click() {
  if (isEnabled()) clicked();
}

void KitControl::clicked() {
  if (action) action();
}

bool KitControl::acts() const { return bool(action) && waiting_.isEmpty(); }

void KitControl::waitFor(Blocker blocker) {
  blocker_ = std::move(blocker);
  if (!listening_) {
    listening_ = true;
    connect(&HookBoard::shared(), &HookBoard::filled, this, &KitControl::recheck);
  }
  recheck();
}

void KitControl::waitFor(std::function<bool()> ready, const QString& waiting) {
  waitFor([ready = std::move(ready), waiting]() -> std::optional<QString> {
    if (ready && ready()) return std::nullopt;
    return waiting;
  });
}

void KitControl::recheck() {
  std::optional<QString> why = blocker_ ? blocker_() : std::nullopt;
  QString next = why ? *why : QString();
  if (why && next.isEmpty()) next = "Not available yet";
  if (next == waiting_) return;
  bool was = !waiting_.isEmpty();
  if (!was) ownTip_ = toolTip();
  waiting_ = next;
  settingTip_ = true;
  setToolTip(waiting_.isEmpty() ? ownTip_ : waiting_);
  settingTip_ = false;
  // Only a change of what it waits for moves the enabled state: the owner's own stays its own.
  if (was != !waiting_.isEmpty()) setEnabled(waiting_.isEmpty());
}

bool KitControl::event(QEvent* event) {
  if (event->type() == QEvent::ToolTipChange && !settingTip_ && !waiting_.isEmpty()) {
    // The owner's tooltip, shown again once nothing is waited for.
    ownTip_ = toolTip();
    settingTip_ = true;
    setToolTip(waiting_);
    settingTip_ = false;
  }
  return KitView::event(event);
}

double KitControl::stateOpacity() const { return isEnabled() || greysItself() ? 1.0 : 0.45; }

void KitControl::enterEvent(QEnterEvent* event) {
  KitView::enterEvent(event);
  hover_ = true;
  update();
}

void KitControl::leaveEvent(QEvent* event) {
  KitView::leaveEvent(event);
  hover_ = false;
  update();
}

void KitControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  down_ = true;
  update();
}

void KitControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bool was = down_;
  down_ = false;
  update();
  if (!isEnabled() || !was) return;
  if (rect().contains(event->position().toPoint())) clicked();
}

void KitControl::keyPressEvent(QKeyEvent* event) {
  if (isEnabled() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    clicked();
    return;
  }
  KitView::keyPressEvent(event);
}

void KitControl::changeEvent(QEvent* event) {
  KitView::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    if (!isEnabled()) down_ = false;
    update();
  }
}
