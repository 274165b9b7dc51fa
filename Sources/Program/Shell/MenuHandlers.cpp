// The menu actions the shell itself answers. Actions of other subsystems (switching, outputs,
// panels, tiles…) are registered by their owners when they start; "take", "cut" and the
// numbered scene actions are the registry's own.
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "App/Actions/Actions.h"
#include "App/MainMenu.h"
#include "App/QuitSequence.h"
#include "Kit/Toast.h"
#include "Audio/AudioEngine.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/StatusItem.h"

namespace {
// Edit commands go to the widget with the keyboard focus, when it has that operation.
void toFocus(const char* slot) {
  QWidget* w = QApplication::focusWidget();
  if (!w) return;
  QByteArray signature = QByteArray(slot) + "()";
  if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) QMetaObject::invokeMethod(w, slot);
}
}  // namespace

void AppDelegate::registerMenuCommands() {
  Actions::registerHandler("quit", [] { Dispatch::main([] { QuitSequence::shared().request(); }); });
  Actions::registerHandler("about", [] {
    auto* box = new QMessageBox(QMessageBox::NoIcon, "About Varnlight Native",
                                "Varnlight Native " + QString(VL_VERSION) + "\nLive production and streaming studio.", QMessageBox::Ok,
                                shared().window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
  Actions::registerHandler("hide", [] {
    // Hidden only while the status item can bring it back; otherwise minimised.
    if (auto* w = shared().window.data()) StatusItem::installed() ? w->hide() : w->showMinimized();
  });
  Actions::registerHandler("mute:toggle", [] {
    auto& mixer = AudioEngine::shared();
    mixer.setStreamMuted(!mixer.streamMuted);
    Toast::show(mixer.streamMuted ? "Stream muted: your audience hears nothing" : "Stream unmuted");
  });
  Actions::registerHandler("app:show", [] { shared().bringToFront(); });
  Actions::registerHandler("window:minimize", [] {
    if (auto* w = shared().window.data()) w->showMinimized();
  });
  Actions::registerHandler("window:fullscreen", [] {
    if (auto* w = shared().window.data()) w->isFullScreen() ? w->showNormal() : w->showFullScreen();
  });
  for (const char* op : {"undo", "redo", "cut", "copy", "paste", "selectAll"})
    Actions::registerHandler(std::string("edit:") + op, [op] { toFocus(op); });
  for (const auto& link : MainMenu::helpLinks()) {
    Actions::registerHandler(link.id, [address = link.address] {
      QUrl url(QString::fromStdString(address), QUrl::StrictMode);
      if (url.isValid() && (url.scheme() == "https" || url.scheme() == "mailto")) QDesktopServices::openUrl(url);
    });
  }
}
