#include "Kit/SheetHost.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "Kit/KitHost.h"

SheetHost::Factory& SheetHost::factory() {
  static Factory make = [](QWidget* content, QWidget* sheet, QSize size, std::function<void()> onClose) -> SheetHost* {
    return new PlainSheetHost(content, sheet, size, std::move(onClose));
  };
  return make;
}

SheetHost* SheetHost::present(QWidget* sheet, QSize size, std::function<void()> onClose) {
  QWidget* content = KitHost::content();
  if (!content || !factory()) return nullptr;
  return factory()(content, sheet, size, std::move(onClose));
}

QPointF& SheetHost::savedOffset() {
  static QPointF offset;
  return offset;
}

PlainSheetHost::PlainSheetHost(QWidget* content, QWidget* sheet, QSize size, std::function<void()> onClose)
    : SheetHost(content), card_(new FlatView(Theme::s1(), 18, this)), sheet_(sheet), size_(size), onClose_(std::move(onClose)) {
  setObjectName("SheetHost");
  card_->setBorder(Theme::panelLine());
  sheet->setParent(card_);
  sheet->show();
  setGeometry(content->rect());
  content->installEventFilter(this);
  layoutChildren();
  show();
  raise();
}

QRect PlainSheetHost::cardFrame() const {
  int w = std::min(size_.width(), width()), h = std::min(size_.height(), height());
  return QRect(int((width() - w) / 2.0 + offset_.x()), int((height() - h) / 2.0 + offset_.y()), w, h);
}

void PlainSheetHost::layoutChildren() {
  card_->setGeometry(cardFrame());
  if (sheet_ && sheet_->parentWidget() == card_) sheet_->setGeometry(card_->rect());
}

void PlainSheetHost::setCardSize(QSize size) {
  size_ = size;
  layoutChildren();
}

void PlainSheetHost::setOffset(QPointF offset) {
  // Keep at least the card's head on screen.
  double mx = std::max(0.0, (width() + size_.width()) / 2.0 - 80), my = std::max(0.0, (height() + size_.height()) / 2.0 - 60);
  offset_ = QPointF(std::clamp(offset.x(), -mx, mx), std::clamp(offset.y(), -my, my));
  layoutChildren();
}

void PlainSheetHost::close() {
  if (closed_) return;
  closed_ = true;
  hide();
  auto done = std::move(onClose_);
  deleteLater();
  if (done) done();
}

void PlainSheetHost::release() {
  if (closed_) return;
  closed_ = true;
  if (sheet_ && sheet_->parentWidget() == card_) sheet_->setParent(nullptr);
  hide();
  deleteLater();
}

void PlainSheetHost::paint(QPainter& p) { p.fillRect(rect(), Theme::scrim().now()); }

bool PlainSheetHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return SheetHost::eventFilter(watched, event);
}
