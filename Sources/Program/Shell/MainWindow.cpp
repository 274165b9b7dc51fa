#include "Program/Shell/MainWindow.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

#include "App/LaunchSwitches.h"

MainWindow::MainWindow() {
  setWindowTitle("Varnlight");
  setMinimumSize(1100, 700);
  resize(1440, 900);
}

bool MainWindow::showing() const {
  const QWindow* handle = windowHandle();
  return isVisible() && !isMinimized() && handle && handle->isExposed();
}

double MainWindow::screenRate() const {
  const QWindow* handle = windowHandle();
  const QScreen* screen = handle ? handle->screen() : nullptr;
  return screen ? screen->refreshRate() : 0.0;
}

bool MainWindow::applySize(const std::string& text) {
  auto size = LaunchSwitches::windowSize(text);
  if (!size) return false;
  // A scripted size may be smaller than the operator's minimum; it is what the script asked for.
  setMinimumSize(std::min(minimumWidth(), size->first), std::min(minimumHeight(), size->second));
  setGeometry(0, 0, size->first, size->second);
  return true;
}

bool MainWindow::titleOnScreen(const QRect& frame, const QList<QRect>& screens) {
  QRect top(frame.x(), frame.y(), frame.width(), 30);
  // Its whole height on a screen, over enough width to take hold of.
  for (const QRect& screen : screens) {
    QRect on = screen.intersected(top);
    if (on.height() >= 30 && on.width() >= std::min(100, top.width())) return true;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!onClose) return QMainWindow::closeEvent(event);
  event->ignore();
  onClose();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && onShowingChanged) onShowingChanged();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  watchWindowHandle();
}

void MainWindow::watchWindowHandle() {
  QWindow* handle = windowHandle();
  if (watching_ || !handle) return;
  watching_ = true;
  // Exposure is the window system's word for "some of it can be seen": it goes away when the
  // window is unmapped, minimised, or (with a compositor) fully covered.
  handle->installEventFilter(this);
  connect(handle, &QWindow::visibilityChanged, this, [this] {
    if (onShowingChanged) onShowingChanged();
  });
  connect(handle, &QWindow::screenChanged, this, [this] {
    if (onScreenChanged) onScreenChanged();
  });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && onShowingChanged) onShowingChanged();
  return QMainWindow::eventFilter(watched, event);
}
