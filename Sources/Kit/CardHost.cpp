#include "Kit/CardHost.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <cmath>

#include "Kit/KitHost.h"
#include "Kit/PopOutWindow.h"
#include "Kit/ModalOverlay.h"
#include "Kit/Motion.h"
#include "Kit/QelIconButton.h"

namespace {
const double kBand = 56;
const char* kPopTip = "Pop out into its own window (move it anywhere, another screen too). Drag the top of the card to move it here.";

QelIconButton* roundButton(const QString& icon, double size, const QString& tip, QWidget* parent) {
  auto* b = new QelIconButton(QString(), icon, size, QFont(), 15, {}, parent);
  b->padL = b->padR = (30 - size) / 2;
  b->setToolTip(tip);
  b->resize(30, 30);
  return b;
}
}  // namespace

QPointF CardHost::clamp(QPointF p, QSizeF card, QSizeF host) {
  double mx = std::max(0.0, (host.width() - card.width()) / 2 + card.width() - 160);
  double vy = std::max(0.0, (host.height() - card.height()) / 2);
  return {std::clamp(p.x(), -mx, mx), std::max(-vy, std::min(p.y(), vy + card.height() - 90))};
}

bool CardHost::paneDragSurface(QWidget* hit, QWidget* card) {
  if (!hit) return false;
  if (hit == card) return true;
  if (auto* edit = qobject_cast<QLineEdit*>(hit)) return edit->isReadOnly();
  if (auto* label = qobject_cast<QLabel*>(hit)) return !(label->textInteractionFlags() & Qt::TextEditable);
  if (qobject_cast<QScrollArea*>(hit) || (hit->parentWidget() && qobject_cast<QScrollArea*>(hit->parentWidget()->parentWidget())))
    return true;  // a scroll area's viewport
  QString name = Motion::className(hit);
  for (const char* part : {"Stack", "Doc", "Head", "Gap", "FlatView", "Row", "Spacer", "Label", "Text"})
    if (name.contains(part)) return !::ownsClicks(hit);
  return false;
}

CardHost::CardHost(QWidget* parent) : FlatView(std::nullopt, 0, parent), backdrop_(this) {
  setFocusPolicy(Qt::StrongFocus);  // the host takes the keyboard while it shows
  setZoomRoot(true);                // over a zoomed page a host keeps window pixels
  closeB_ = roundButton("close", 16, "Close (Esc)", this);
  popB_ = roundButton("external", 15, kPopTip, this);
  closeB_->action = [self = QPointer<CardHost>(this)] {
    if (self) self->close();
  };
  popB_->action = [self = QPointer<CardHost>(this)] {
    if (self) self->popOut();
  };
  if (parent) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
}

void CardHost::setCard(FlatView* card) {
  card_ = card;
  card->setParent(this);
  card->show();
  closeB_->setParent(card);
  popB_->setParent(card);
}

QRect CardHost::cardFrame() const { return card_ ? card_->geometry() : QRect(); }

void CardHost::setOffset(QPointF offset) {
  offset_ = offset;  // kept as given; each layout clamps it for the size at that time
  relayout();
  resolveMoved();
}

void CardHost::placeCard(QRectF frame) {
  shownCard_ = frame.size();
  if (!card_) return;
  card_->setGeometry(QRectF(frame.translated(0, shift_)).toRect());
  QRect close(card_->width() - 14 - 30, 14, 30, 30);
  closeB_->setGeometry(close);
  popB_->setGeometry(close.x() - 4 - 30, 14, 30, 30);
  popB_->raise();  // above the hosted view
  closeB_->raise();
  if (!offset_.isNull()) setMask(QRegion(card_->geometry()));
}

void CardHost::resolveMoved() {
  bool centred = offset_.isNull();
  backdrop_.setOn(centred && isVisible());
  if (centred)
    clearMask();
  else if (card_)
    setMask(QRegion(card_->geometry()));
  update();
}

void CardHost::paint(QPainter& p) {
  if (!offset_.isNull()) return;
  backdrop_.paint(p);
  p.fillRect(rect(), Theme::scrim().now());
}

bool CardHost::inBand(QPoint hostPoint) const {
  if (!card_) return false;
  QPoint c = card_->mapFrom(this, hostPoint);
  return card_->rect().contains(c) && c.y() < kBand;
}

void CardHost::mousePressEvent(QMouseEvent* event) {
  event->accept();  // the backdrop swallows clicks and never closes the card
  if (event->button() != Qt::LeftButton || !movable() || !inBand(event->position().toPoint())) return;
  QWidget* hit = childAt(event->position().toPoint());
  if (hit == closeB_ || hit == popB_ || !paneDragSurface(hit, card_)) return;
  dragFrom_ = event->position();
}

void CardHost::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !movable() || !inBand(event->position().toPoint())) return;
  dragFrom_.reset();
  offset_ = {};
  relayout();
  resolveMoved();
  ModalOverlay::setSavedOffset({});
}

void CardHost::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!dragFrom_) return;
  QPointF p = event->position();
  setOffset(clamp(offset_ + (p - *dragFrom_), shownCard_, size()));
  dragFrom_ = p;
}

void CardHost::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!dragFrom_) return;
  dragFrom_.reset();
  ModalOverlay::setSavedOffset(offset_);
}

void CardHost::wheelEvent(QWheelEvent* event) { event->accept(); }
void CardHost::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void CardHost::showEvent(QShowEvent* event) {
  FlatView::showEvent(event);
  resolveMoved();
}

void CardHost::hideEvent(QHideEvent* event) {
  FlatView::hideEvent(event);
  backdrop_.setOn(false);
}

bool CardHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return FlatView::eventFilter(watched, event);
}

void CardHost::raiseUnderToasts() {
  raise();
  if (QWidget* parent = parentWidget())
    for (QObject* child : parent->children())
      if (auto* w = qobject_cast<QWidget*>(child); w && w->objectName() == "toast") w->raise();
}

void CardHost::enter() {
  setOpacity(0);
  fade_.run(0.22, Tween::easeOut(), [this](double p) { setOpacity(p); });
  if (!card_) return;
  card_->setOpacity(0);
  cardMotion_.run(0.38, Tween::bezier(0.16, 1, 0.3, 1), [this](double p) {
    shift_ = 18 * (1 - p);
    if (card_) card_->setOpacity(p);
    relayout();
  });
}

void CardHost::exit(std::function<void()> done) {
  cardMotion_.run(0.2, Tween::easeIn(), [this](double p) {
    shift_ = 10 * p;
    relayout();
  });
  double from = opacity();
  fade_.run(0.2, Tween::easeIn(), [this, from](double p) { setOpacity(from * (1 - p)); }, std::move(done));
}

void CardHost::popInto(QWidget* view, QSize size, int inset) {
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  hide();
  setParent(nullptr);
  auto* window = new PopOutWindow(view, size, inset, [self = QPointer<CardHost>(this)] {
    if (self) self->popClosed();
  });
  PopOutWindow::open().push_back(window);
  pop_ = window;
  KitHost::postModalClosed();
}

void CardHost::popClosed() {
  pop_ = nullptr;
  if (auto fn = onClose) fn();
  forgetPopped();
  KitHost::postModalClosed();
  deleteLater();
}
