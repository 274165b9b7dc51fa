#include "Kit/ModalOverlay.h"

#include <QKeyEvent>

#include "Kit/GfxSheet.h"
#include "Kit/KitHost.h"
#include "Kit/PopOutWindow.h"
#include "Kit/QelIconButton.h"
#include "Model/AppSettings.h"

namespace {
QPointer<ModalOverlay>& currentOverlay() {
  static QPointer<ModalOverlay> overlay;
  return overlay;
}
const KeyPath kOffsetKey{"ui", "sheetOffset"};
}  // namespace

ModalOverlay* ModalOverlay::current() { return currentOverlay().data(); }

std::vector<ModalOverlay*>& ModalOverlay::popped() {
  static std::vector<ModalOverlay*> list;
  return list;
}

QPointF ModalOverlay::savedOffset() {
  json v = AppSettings::shared().value(kOffsetKey);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return {};
  double x = v[0].get<double>(), y = v[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) return {};
  return {x, y};
}

void ModalOverlay::setSavedOffset(QPointF offset) {
  if (offset.isNull())
    AppSettings::shared().remove(kOffsetKey);
  else
    AppSettings::shared().set(kOffsetKey, json::array({offset.x(), offset.y()}));
}

ModalOverlay::ModalOverlay(QWidget* over, QWidget* content, QSizeF size) : CardHost(over), size_(size), content_(content) {
  auto* card = new FlatView(Theme::s1(), 16);
  card->setBorder(Theme::panelLine());
  card->setShadow([] {
    return std::optional<Theme::Shadow>(Theme::isLight() ? Theme::Shadow{QColor(0, 0, 0, 26), 24, 8} : Theme::Shadow{QColor(0, 0, 0, 128), 80, 30});
  });
  setCard(card);
  content->setParent(card);
  content->show();
}

ModalOverlay* ModalOverlay::present(QWidget* content, QSizeF size, std::function<void()> onClose) {
  return present(KitHost::content(), content, size, std::move(onClose));
}

ModalOverlay* ModalOverlay::present(QWidget* over, QWidget* content, QSizeF size, std::function<void()> onClose) {
  if (!over || !content) return nullptr;
  auto* o = new ModalOverlay(over, content, size);
  o->onClose = std::move(onClose);
  currentOverlay() = o;
  if (size.width() >= 600 && !KitHost::isToolSheet(content)) {
    o->movable_ = true;
    o->setOffset(savedOffset());
  }
  o->QWidget::show();
  o->raiseUnderToasts();
  o->setFocus();
  o->relayout();
  o->enter();
  return o;
}

QSizeF ModalOverlay::shownSize() const {
  return {std::max(0.0, std::min(size_.width(), 0.94 * width())), std::max(0.0, std::min(size_.height(), 0.92 * height()))};
}

void ModalOverlay::layoutChildren() {
  if (pop_ || !card()) return;
  QSizeF s = shownSize();
  QPointF o = clamp(offset(), s, size());
  placeCard(QRectF(QPointF((width() - s.width()) / 2 + o.x(), (height() - s.height()) / 2 + o.y()), s));
  if (content_) content_->setGeometry(card()->rect().adjusted(22, 20, -22, -20));
  popButton()->setVisible(movable_ && !KitHost::isToolSheet(content_));
  closeButton()->setVisible(!KitHost::hasOwnClose(content_));
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
  event->accept();  // every other key is swallowed
  if (event->key() == Qt::Key_Escape) close();
}

void ModalOverlay::close() {
  if (pop_) {
    pop_->close();
    return;
  }
  if (closing_) return;
  closing_ = true;
  setAttribute(Qt::WA_TransparentForMouseEvents);
  exit([self = QPointer<ModalOverlay>(this)] {
    if (self) self->finishClose();
  });
}

void ModalOverlay::finishClose() {
  hide();
  setParent(nullptr);
  if (auto fn = onClose) fn();
  KitHost::postModalClosed();
  if (!current() || current() == this) KitHost::focusBack();
  deleteLater();
}

void ModalOverlay::release() {
  if (closing_) return;
  closing_ = true;
  hide();
  setParent(nullptr);
  if (current() == this) currentOverlay() = nullptr;
  KitHost::postModalClosed();
  deleteLater();
}

void ModalOverlay::popOut() {
  if (pop_ || !content_) return;
  // A tool sheet moves into a window of its own through its own means.
  if (auto* sheet = qobject_cast<GfxSheet*>(content_.data())) return sheet->popOut();
  if (current() == this) currentOverlay() = nullptr;
  popped().push_back(this);
  popInto(content_, card()->size(), 20);
}

void ModalOverlay::forgetPopped() {
  auto& list = popped();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
