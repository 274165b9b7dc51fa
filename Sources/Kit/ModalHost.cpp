#include "Kit/ModalHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

#include "Kit/KitHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/PopOutWindow.h"
#include "Kit/QelIconButton.h"

namespace {
QPointer<ModalHost>& currentHost() {
  static QPointer<ModalHost> host;
  return host;
}
}  // namespace

ModalHost* ModalHost::current() { return currentHost().data(); }

std::vector<ModalHost*>& ModalHost::retainedPopped() {
  static std::vector<ModalHost*> list;
  return list;
}

ModalHost::ModalHost(FlatView* card, QWidget* view, SizeFn sizeFn) : CardHost(view), sizeFn_(std::move(sizeFn)) {
  setCard(card);
  card->setShadow([] {
    return std::optional<Theme::Shadow>(Theme::Shadow{QColor(0, 0, 0, Theme::wantsLight() ? 51 : 128), 80, 30});
  });
  qApp->installEventFilter(this);  // Esc while this host is current
  keyMon_ = true;
}

ModalHost* ModalHost::show(FlatView* card, QWidget* view, bool animated, SizeFn sizeFn) {
  if (!card || !view) return nullptr;
  if (ModalHost* old = current()) old->close();
  auto* host = new ModalHost(card, view, std::move(sizeFn));
  currentHost() = host;
  host->relayout();
  host->QWidget::show();
  host->raiseUnderToasts();
  if (animated) host->enter();
  host->setFocus();
  return host;
}

void ModalHost::layoutChildren() {
  if (pop_ || !card()) return;
  QSizeF s = size();
  cardSize_ = sizeFn_ ? sizeFn_(s) : QSizeF(card()->size());
  QPointF o = offset();
  if (showsClose && cardSize_.width() >= 600 && o.isNull() && !dragging() && !placed_) {
    QPointF saved = ModalOverlay::savedOffset();
    if (!saved.isNull()) {
      placed_ = true;
      setOffset(saved);  // lays out again and drops the backdrop
      return;
    }
  }
  placed_ = true;
  o = clamp(o, cardSize_, s);
  double x = std::round((s.width() - cardSize_.width()) / 2) + o.x();
  double y = std::round((s.height() - cardSize_.height()) / 2) + o.y();
  placeCard(QRectF(QPointF(x, y), cardSize_));
  bool ownClose = KitHost::hasOwnClose(card());
  closeButton()->setVisible(showsClose && !ownClose);
  popButton()->setVisible(movable());
}

bool ModalHost::eventFilter(QObject* watched, QEvent* event) {
  if (keyMon_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && parentWidget() &&
      current() == this) {
    close();
    return true;
  }
  return CardHost::eventFilter(watched, event);
}

void ModalHost::stopKeys() {
  if (!keyMon_) return;
  qApp->removeEventFilter(this);
  keyMon_ = false;
}

void ModalHost::close() {
  if (pop_) {  // the window's close handling finishes the job
    pop_->close();
    forgetPopped();
    return;
  }
  if (closing_) return;
  closing_ = true;
  if (current() == this) currentHost() = nullptr;
  KitHost::postModalClosed(0.3);
  stopKeys();
  setAttribute(Qt::WA_TransparentForMouseEvents);
  exit([self = QPointer<ModalHost>(this)] {
    if (self) self->deleteLater();
  });
  if (auto fn = onClose) fn();
}

void ModalHost::popOut() {
  if (pop_ || !movable() || !card()) return;
  if (current() == this) currentHost() = nullptr;
  popButton()->hide();
  stopKeys();
  card()->setOpacity(1);
  retainedPopped().push_back(this);
  popInto(card(), card()->size(), 0);
}

void ModalHost::forgetPopped() {
  auto& list = retainedPopped();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
