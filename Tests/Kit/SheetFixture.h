#pragma once
// A main window for the kit to present sheets over (the shell fills the same provider), and the
// queued main-queue turns run on demand.
#include <QApplication>
#include <QMainWindow>
#include <memory>

#include "Kit/GfxSheet.h"
#include "Kit/KitHost.h"
#include "Kit/ModalOverlay.h"
#include "Support/TestSupport.h"

class MainWindowFixture {
 public:
  // The overlay's fades run on the shared clock: `settle` lets them finish.
  TestSupport::VirtualTime time;
  explicit MainWindowFixture(QSize content = {1200, 700}) : window(std::make_unique<QMainWindow>()) {
    auto* central = new QWidget;
    window->setCentralWidget(central);
    window->resize(content);
    window->show();
    central->resize(content);
    KitHost::mainWindowProvider() = [w = window.get()] { return static_cast<QWidget*>(w); };
    ModalOverlay::setSavedOffset(QPointF());
  }
  ~MainWindowFixture() {
    KitHost::mainWindowProvider() = nullptr;
    for (auto* top : QApplication::topLevelWidgets())
      if (top->objectName() == "SheetWindow") delete top;
    turn();
  }
  // Runs what is queued on the main queue (deferred focus, entrance, window clean-up).
  static void turn() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void settle() {
    time.clock.advance(0.5);
    turn();
  }
  QWidget* content() const { return window->centralWidget(); }
  std::unique_ptr<QMainWindow> window;
};
