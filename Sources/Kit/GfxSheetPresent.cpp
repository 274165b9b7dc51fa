// Where a tool sheet shows: over the main window in a sheet host, or in a window of its own;
// and how it leaves (close, pop-out, another sheet presented).
#include <QScreen>
#include <cmath>

#include "Kit/GfxSheet.h"
#include "Kit/KitHost.h"
#include "Kit/SXLabel.h"
#include "Kit/ModalOverlay.h"
#include "Kit/SheetWindow.h"
#include "Kit/ShIconButton.h"

QPointer<GfxSheet>& GfxSheet::current() {
  static QPointer<GfxSheet> sheet;
  return sheet;
}

QSize GfxSheet::standardSize(std::optional<double> contentHeight) {
  if (!contentHeight) return {1080, 792};
  return {1080, int(std::min(800.0, std::round(0.88 * *contentHeight)))};
}

QSize GfxSheet::standardSize() {
  QWidget* content = KitHost::content();
  return standardSize(content ? std::optional<double>(content->height()) : std::nullopt);
}

void GfxSheet::closeCurrent() {
  GfxSheet* was = current();
  if (!was) return;
  if (was->popWindow)
    was->popWindow->close();
  else if (was->overlay)
    was->overlay->close();
}

void GfxSheet::present(std::optional<QSize> size) {
  if (current() != this) closeCurrent();
  // Shown again: out of its old host or window quietly, into the new host.
  if (overlay) {
    ModalOverlay* old = overlay;
    overlay = nullptr;
    old->release();
  }
  if (popWindow) {
    auto* old = qobject_cast<SheetWindow*>(popWindow.data());
    popWindow = nullptr;
    setParent(nullptr);
    if (old) old->willClose = nullptr, old->deleteLater();
  }
  QSize s = size.value_or(standardSize());
  QPointer<GfxSheet> self(this);
  overlay = ModalOverlay::present(this, QSizeF(s), [self] {
    if (self && self->onClose) self->onClose();
  });
  if (overlay) {
    overlay->setOffset(ModalOverlay::savedOffset());
    overlay->relayout();
  }
  current() = this;
  layoutChildren();
  Dispatch::main([self] {
    if (self && self->window() && self->isVisible()) self->setFocus(Qt::OtherFocusReason);
  });
}

void GfxSheet::presentInWindow(QSize size, const QString& title, const QString& autosave, bool replacing) {
  if (replacing && current() != this) closeCurrent();
  current() = this;
  QSize s = parentWidget() ? parentWidget()->size() : size;
  auto* win = new SheetWindow(this, s, title, autosave);
  popWindow = win;
  QPointer<GfxSheet> self(this);
  QPointer<SheetWindow> w(win);
  win->willClose = [self, w] {
    if (!self) return;
    self->popWindow = nullptr;
    if (self->onClose) self->onClose();
    // The window lets go of the sheet on the next turn, once the close has finished; a sheet
    // shown somewhere else by then stays.
    Dispatch::main([self, w] {
      if (self && self->parentWidget() == w.data()) self->deleteLater();
      if (w) w->deleteLater();
    });
  };
  setGeometry(win->rect());
  win->show();
  win->raise();
  win->activateWindow();
  layoutChildren();
}

void GfxSheet::popOut() {
  if (popWindow || !overlay) return;
  QSize size = overlay->size_.toSize();
  ModalOverlay* host = overlay;
  overlay = nullptr;
  host->release();
  presentInWindow(size, titleL->fullText(), "VarnlightSheetWindow", false);
  popB->hide();
}

void GfxSheet::closeSheet() {
  if (popWindow)
    popWindow->close();
  else if (overlay)
    overlay->close();
}

void GfxSheet::resizeSheet(QSize size, double sideChange) {
  if (popWindow) {
    QRect g = popWindow->geometry();
    g.setWidth(int(std::max<double>(popWindow->minimumWidth(), g.width() + sideChange)));
    popWindow->setGeometry(g);
    return;
  }
  if (overlay && overlay->size_ != QSizeF(size)) {
    overlay->size_ = QSizeF(size);
    overlay->relayout();
  }
}
