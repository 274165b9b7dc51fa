#include "Kit/KitHost.h"

#include <QApplication>
#include <QMainWindow>

#include "Kit/GfxSheet.h"
#include "Kit/ShIconButton.h"
#include "Platform/Dispatch/Dispatch.h"

namespace KitHost {
Provider& provider() {
  static Provider p;
  return p;
}

std::function<QWidget*()>& mainWindowProvider() {
  static std::function<QWidget*()> fn;
  return fn;
}

QWidget* mainWindow() { return mainWindowProvider() ? mainWindowProvider()() : nullptr; }

QWidget* content() {
  if (QWidget* w = mainWindow()) {
    if (auto* main = qobject_cast<QMainWindow*>(w)) return main->centralWidget() ? main->centralWidget() : main;
    return w;
  }
  if (!qApp) return nullptr;
  QWidget* widest = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
    if (auto* main = qobject_cast<QMainWindow*>(w)) return main->centralWidget() ? main->centralWidget() : main;
    if (!widest || w->width() > widest->width()) widest = w;
  }
  return widest;
}

bool streamerShown() { return provider().streamerShown && provider().streamerShown(); }

void focusBack() {
  if (provider().focusBack) provider().focusBack();
}

// The kit's own tool sheet answers unless the provider says otherwise.
bool isToolSheet(const QWidget* w) {
  if (!w) return false;
  if (provider().isToolSheet) return provider().isToolSheet(w);
  return qobject_cast<const GfxSheet*>(w) != nullptr;
}

double sheetHead(const QWidget* sheet) {
  if (provider().sheetHead) return provider().sheetHead(sheet);
  auto* gfx = qobject_cast<const GfxSheet*>(sheet);
  if (gfx) return gfx->bodyTop();
  return sheet && sheet->property("cardGap").toDouble() > 0 ? 64 : 82;
}

bool hasOwnClose(QWidget* content) {
  if (!content) return false;
  if (provider().hasOwnClose) return provider().hasOwnClose(content);
  return ShIconButton::hasOwnClose(content, content);
}

std::vector<std::function<void()>>& onModalClosed() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

void postModalClosed(double delay) {
  auto run = [] {
    auto hooks = onModalClosed();  // a hook may add another
    for (auto& fn : hooks)
      if (fn) fn();
  };
  if (delay > 0)
    Dispatch::after(delay, run);
  else
    Dispatch::main(run);
}
}  // namespace KitHost
