#include "Studio/Stinger/StingerDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include "Graphics/Graphics.h"
#include "Kit/ModalOverlay.h"
#include "Studio/Stinger/StingerView.h"

namespace StingerDialog {
void add(std::function<void()> done) {
  auto* dialog = new QFileDialog(QApplication::activeWindow(), "Choose a stinger video (WebM VP9 with alpha, ProRes 4444, QuickTime Animation, or a full-frame MP4/MOV)");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({"Videos (*.mov *.mp4 *.m4v *.webm *.mkv *.png)", "All files (*)"});
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
    QStringList files = dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty()) Graphics::shared().addStinger(files.first().toStdString());
    if (done) done();
  });
  dialog->open();
}

namespace {
void present(QWidget* over) {
  auto* view = new StingerView(Graphics::shared());
  view->addVideo = [](std::function<void()> done) { add(std::move(done)); };
  QSizeF size(StingerView::kWidth, StingerView::kHeight);
  ModalOverlay* overlay = over ? ModalOverlay::present(over, view, size) : ModalOverlay::present(view, size);
  if (!overlay) {
    delete view;
    return;
  }
  view->overlay = overlay;
}
}  // namespace

void show(QWidget* over) {
  if (!Graphics::shared().stingers.empty()) return present(over);
  QPointer<QWidget> host(over);
  bool wanted = over != nullptr;
  add([host, wanted] {
    if (Graphics::shared().stingers.empty() || (wanted && !host)) return;
    present(host);
  });
}

void install() {
  Graphics::shared().dialogs["stinger"] = [](const std::string&) { show(); };
}
}  // namespace StingerDialog
