#include "Kit/Stack.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

double childHeight(QWidget* child, double width) {
  if (child->isHidden()) return 0;
  if (auto* k = qobject_cast<KitView*>(child))
    if (auto h = k->fitHeight(width)) return *h;
  return child->height();
}

Stack::Stack(double g, QMarginsF p, QWidget* parent) : FlatView(std::nullopt, 0, parent), gap(g), pad(p) {}

void Stack::setItems(const std::vector<QWidget*>& items) {
  // Views kept from the old list stay where they are: a detour through no parent would hide them.
  for (auto* old : items_)
    if (std::find(items.begin(), items.end(), old) == items.end()) old->setParent(nullptr);
  items_ = items;
  for (auto* item : items_) {
    if (item->parentWidget() == this) continue;
    bool hidden = item->testAttribute(Qt::WA_WState_ExplicitShowHide) && item->isHidden();
    item->setParent(this);
    if (!hidden) item->show();
  }
  layoutChildren();
}

void Stack::add(QWidget* item) {
  items_.push_back(item);
  item->setParent(this);
  item->show();
  layoutChildren();
}

double Stack::place(double width, bool apply) {
  double y = pad.top(), inner = std::max(0.0, width - pad.left() - pad.right());
  bool first = true;
  for (auto* item : items_) {
    if (item->isHidden()) continue;
    if (!first) y += gap;
    first = false;
    double h = childHeight(item, inner);
    if (apply) item->setGeometry(int(std::lround(pad.left())), int(std::lround(y)), int(std::lround(inner)), int(std::lround(h)));
    y += h;
  }
  return y + pad.bottom();
}

std::optional<double> Stack::fitHeight(double width) { return place(width, false); }

void Stack::layoutChildren() { place(width(), true); }

StackScroll::StackScroll(Stack* stack, QWidget* parent) : QScrollArea(parent), stack_(stack), doc_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  doc_->setObjectName("FlippedDoc");
  stack_->setParent(doc_);
  setWidget(doc_);
  // After setWidget, which turns the filling on: the stack shows what lies under the scroll view.
  doc_->setAutoFillBackground(false);
  stack_->installEventFilter(this);
}

void StackScroll::fit() {
  int w = viewport()->width(), visible = viewport()->height();
  double fitted = stack_->fitHeight(w).value_or(0);
  int h = int(std::ceil(fitted));
  doc_->resize(w, std::max(visible, h));
  stack_->setGeometry(0, 0, w, h);
}

void StackScroll::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  fit();
}

bool StackScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == stack_ && event->type() == QEvent::LayoutRequest) fit();
  return QScrollArea::eventFilter(watched, event);
}
