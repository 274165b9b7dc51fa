// The menu commands the shell itself answers. Commands of other subsystems (take, cut, panels,
// tiles, outputs, actions…) are registered by their owners when they start.
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "App/MenuModel.h"
#include "App/QuitSequence.h"
#include "Audio/AudioEngine.h"
#include "Engine/Engine.h"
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
  MenuCommands::on("quit", [](const std::string&) { Dispatch::main([] { QuitSequence::shared().request(); }); });
  MenuCommands::on("about", [](const std::string&) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, "About Varnlight Native",
                                "Varnlight Native " + QString(VL_VERSION) + "\nLive production and streaming studio.", QMessageBox::Ok,
                                shared().window);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
  MenuCommands::on("hide", [](const std::string&) {
    // Hidden only while the status item can bring it back; otherwise minimised.
    if (auto* w = shared().window.data()) StatusItem::installed() ? w->hide() : w->showMinimized();
  });
  MenuCommands::on("take", [](const std::string&) {
    if (auto* e = Engine::shared()) e->take();
  });
  MenuCommands::on("cut", [](const std::string&) {
    if (auto* e = Engine::shared()) e->cut();
  });
  MenuCommands::on("mute", [](const std::string&) {
    auto& mixer = AudioEngine::shared();
    mixer.setStreamMuted(!mixer.streamMuted);
    // slot: the toast "Stream muted: your audience hears nothing" or "Stream unmuted" of kind guess (view kit)
  });
  MenuCommands::on("app", [](const std::string& what) {
    if (what == "show") shared().bringToFront();
  });
  MenuCommands::on("window", [](const std::string& what) {
    auto* w = shared().window.data();
    if (!w) return;
    if (what == "minimize") w->showMinimized();
    if (what == "fullscreen") w->isFullScreen() ? w->showNormal() : w->showFullScreen();
  });
  MenuCommands::on("edit", [](const std::string& what) {
    if (what == "undo" || what == "redo" || what == "cut" || what == "copy" || what == "paste" || what == "selectAll") toFocus(what.c_str());
  });
  MenuCommands::on("site", [](const std::string& address) {
    QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == "https" || url.scheme() == "mailto")) QDesktopServices::openUrl(url);
  });
}
