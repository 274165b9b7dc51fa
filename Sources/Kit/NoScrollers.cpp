#include "Kit/NoScrollers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include "Helpers/Args.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace {
void hideBars(QAbstractScrollArea* area) {
  if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

class BarFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
      if (auto* area = qobject_cast<QAbstractScrollArea*>(watched)) hideBars(area);
    return false;
  }
};
}  // namespace

namespace NoScrollers {
void install() {
  static bool done = false;
  if (done || !qApp) return;
  done = true;
  testHook();
  qApp->installEventFilter(new BarFilter);
  for (auto* top : QApplication::topLevelWidgets())
    for (auto* area : top->findChildren<QAbstractScrollArea*>()) hideBars(area);
}

std::pair<int, int> count() {
  int areas = 0, withBar = 0;
  for (auto* top : QApplication::topLevelWidgets()) {
    QList<QAbstractScrollArea*> list = top->findChildren<QAbstractScrollArea*>();
    if (auto* self = qobject_cast<QAbstractScrollArea*>(top)) list << self;
    for (auto* area : list) {
      ++areas;
      if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible() ||
          area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        ++withBar;
    }
  }
  return {areas, withBar};
}

void testHook() {
  if (!Args::has("--scroller-check")) return;
  Dispatch::after(4.0, [] {
    auto [areas, withBar] = count();
    Log::line("scroller-check: " + std::to_string(areas) + " scroll views, " + std::to_string(withBar) + " with a scroll bar");
  });
}
}  // namespace NoScrollers
