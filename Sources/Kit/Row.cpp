#include "Kit/Row.h"

#include <cmath>

#include "Kit/HoverRow.h"
#include "Kit/Stack.h"

namespace {
void adopt(QWidget* parent, const std::vector<QWidget*>& views) {
  for (auto* v : views) {
    v->setParent(parent);
    if (!v->isHidden()) v->show();
  }
}
}  // namespace

Row::Row(double height, std::function<void(Row&)> l, QWidget* parent) : FlatView(std::nullopt, 0, parent), rowHeight(height), layout(std::move(l)) {}

void Row::layoutChildren() {
  if (layout) layout(*this);
}

Columns::Columns(const std::vector<QWidget*>& columns, double g, QWidget* parent) : FlatView(std::nullopt, 0, parent), gap(g) {
  setColumns(columns);
}

void Columns::setColumns(const std::vector<QWidget*>& columns) {
  columns_ = columns;
  adopt(this, columns_);
  layoutChildren();
}

std::optional<double> Columns::fitHeight(double width) {
  if (columns_.empty()) return 0.0;
  double n = double(columns_.size()), c = (width - (n - 1) * gap) / n, tallest = 0;
  for (auto* col : columns_) tallest = std::max(tallest, childHeight(col, c));
  return tallest;
}

void Columns::layoutChildren() {
  if (columns_.empty()) return;
  double n = double(columns_.size()), c = (width() - (n - 1) * gap) / n;
  for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->setGeometry(wholeFrame(double(i) * (c + gap), 0, c, childHeight(columns_[i], c)));
}

FlowRow::FlowRow(const std::vector<QWidget*>& views, double g, double h, QWidget* parent) : FlatView(std::nullopt, 0, parent), gap(g), rowH(h) {
  setViews(views);
}

void FlowRow::setViews(const std::vector<QWidget*>& views) {
  views_ = views;
  adopt(this, views_);
  layoutChildren();
}

double FlowRow::viewWidth(QWidget* v, double full) const {
  if (auto* k = qobject_cast<KitView*>(v); k && k->takesWholeRow()) return full;
  double natural = v->sizeHint().width();
  return std::min(natural > 0 ? natural : v->width(), full);
}

double FlowRow::place(double width, bool apply) {
  std::vector<QWidget*> left, right;
  bool afterSpacer = false;
  for (auto* v : views_) {
    if (!afterSpacer && qobject_cast<Spacer*>(v)) {
      afterSpacer = true;
      continue;
    }
    (afterSpacer ? right : left).push_back(v);
  }
  double x = 0, y = 0;
  for (auto* v : left) {
    double w = viewWidth(v, width);
    if (x > 0 && x + w > width) x = 0, y += rowH + gap;
    if (apply) v->setGeometry(wholeFrame(x, y, w, rowH));
    x += w + gap;
  }
  if (!right.empty()) {
    double total = 0;
    for (auto* v : right) total += viewWidth(v, width);
    total += gap * double(right.size() - 1);
    if (x > 0 && x + total > width) y += rowH + gap;
    x = width - total;
    for (auto* v : right) {
      double w = viewWidth(v, width);
      if (apply) v->setGeometry(wholeFrame(x, y, w, rowH));
      x += w + gap;
    }
  }
  return y + rowH;
}

double FlowRow::wrapWidth(double width) {
  if (!balanced || !(width > 0)) return width;
  double target = place(width, false), lo = 0, hi = width;
  for (auto* v : views_)
    if (!qobject_cast<Spacer*>(v)) lo = std::max(lo, viewWidth(v, width));
  if (hi - lo <= 1) return hi;
  while (hi - lo > 1) {
    double mid = std::round((lo + hi) / 2);
    if (place(mid, false) <= target)
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

void FlowRow::layoutChildren() { place(wrapWidth(width()), true); }
