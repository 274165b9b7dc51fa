#include "Studio/Window/MixerWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "Kit/Theme.h"
#include "Studio/Rail/RailView.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Window/PopOutLayout.h"
#include "Studio/Window/StudioKeys.h"
#include "Studio/Window/StudioView.h"

namespace {
constexpr const char* frameKey = "mixerWin";

QPointer<MixerWindow>& open() {
  static QPointer<MixerWindow> w;
  return w;
}
}  // namespace

MixerWindow* MixerWindow::current() { return open().data(); }

MixerWindow::MixerWindow(StudioView& studio) : QWidget(nullptr, Qt::Window), studio_(&studio) {
  setWindowTitle("Audio mixer");
  setAttribute(Qt::WA_DeleteOnClose);
  // The mixer is always dark.
  setPalette(Theme::palette(false));
  setMinimumSize(420, 360);
}

void MixerWindow::detach(StudioView& studio) {
  if (open()) return;
  auto* w = new MixerWindow(studio);
  open() = w;
  PopOutLayout::place(w, frameKey, studio.window(), QSize(760, 460));
  PopOutLayout::track(w, frameKey);
  PopOutLayout::set("mixerOut", true);
  studio.mixerDetached = true;
  studio.mixer->setParent(w);
  studio.mixer->setGeometry(w->rect().adjusted(12, 12, -12, -12));
  studio.mixer->show();
  studio.mixerLayoutChanged();
  w->show();
}

void MixerWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (studio_ && studio_->mixer->parentWidget() == this) studio_->mixer->setGeometry(rect().adjusted(12, 12, -12, -12));
}

void MixerWindow::keyPressEvent(QKeyEvent* event) {
  if (!studio_ || !studio_->keyDown(StudioKeys::from(*event))) QWidget::keyPressEvent(event);
}

void MixerWindow::closeEvent(QCloseEvent* event) {
  // The card goes home before the window (and with it the card) is deleted.
  if (open() == this) {
    open() = nullptr;
    PopOutLayout::remember(this, frameKey);
    PopOutLayout::set("mixerOut", false);
  }
  if (studio_) {
    studio_->mixer->setParent(studio_);
    studio_->mixer->stackUnder(studio_->rail);
    studio_->mixerDetached = false;
    studio_->mixerLayoutChanged();
  }
  QWidget::closeEvent(event);
}
