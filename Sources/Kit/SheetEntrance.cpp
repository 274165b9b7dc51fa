#include "Kit/SheetEntrance.h"

#include <cmath>

#include "Kit/KitView.h"
#include "Kit/Motion.h"

double SheetEntrance::delayAt(int position) { return 0.05 + 0.04 * std::min(std::max(position, 0), 5); }

double SheetEntrance::curve(double t) { return Motion::bezier(0.16, 1, 0.3, 1, std::clamp(t, 0.0, 1.0)); }

void SheetEntrance::start(std::vector<Item> items) {
  live_.clear();
  for (auto& item : items) {
    if (!item.view) continue;
    live_.push_back({item, item.view->pos(), item.view->pos(), false});
  }
  start_ = Clock::shared().now();
  step();
  timer_.repeat(1.0 / 60, [this] { step(); });
}

void SheetEntrance::step() {
  double now = Clock::shared().now() - start_;
  bool any = false;
  for (auto& l : live_) {
    QWidget* v = l.item.view;
    if (!v) continue;
    double f = curve((now - l.item.delay) / l.item.duration);
    if (now < l.item.delay + l.item.duration) any = true;
    // A layout pass that moved the view put it at its place.
    if (l.placed && v->pos() != l.shown) l.home = v->pos();
    l.placed = true;
    l.shown = l.home + QPoint(0, int(std::lround(l.item.lift * (1 - f))));
    v->move(l.shown);
    if (auto* k = qobject_cast<KitView*>(v)) k->setOpacity(f);
  }
  if (!any) {
    finish();
  }
}

void SheetEntrance::finish() {
  timer_.stop();
  for (auto& l : live_) {
    if (!l.item.view) continue;
    if (l.placed && l.item.view->pos() == l.shown) l.item.view->move(l.home);
    if (auto* k = qobject_cast<KitView*>(l.item.view)) k->setOpacity(1);
  }
  live_.clear();
}
