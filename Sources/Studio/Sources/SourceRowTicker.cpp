#include <QGuiApplication>

#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Sources/SourceRow.h"

struct SourceRowTicker::Impl {
  Timer timer;
};

SourceRowTicker& SourceRowTicker::shared() {
  static SourceRowTicker* ticker = new SourceRowTicker;
  return *ticker;
}

SourceRowTicker::SourceRowTicker() : impl_(new Impl) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // A file put back (or taken away) while the program was in the background shows at once.
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) return;
      for (SourceRow* row : std::set<SourceRow*>(rows_)) row->checkFile();
    });
  }
}

void SourceRowTicker::add(SourceRow* row) { rows_.insert(row); }
void SourceRowTicker::remove(SourceRow* row) { rows_.erase(row); }
bool SourceRowTicker::running() const { return impl_->timer.active(); }

void SourceRowTicker::sync() {
  if (rows_.empty()) return impl_->timer.stop();
  if (!impl_->timer.active()) impl_->timer.repeat(0.33, [this] { tick(); });
}

void SourceRowTicker::tick() {
  std::vector<SourceRow*> shown;
  for (SourceRow* row : rows_)
    if (row->window() && row->isVisible()) shown.push_back(row);
  if (shown.empty()) return impl_->timer.stop();
  for (SourceRow* row : shown) row->refresh();
}
