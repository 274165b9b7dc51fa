#include "Kit/GallerySheet.h"

#include <QDir>
#include <QImage>
#include <QPointer>

#include "Kit/HelpText.h"
#include "Kit/ModalOverlay.h"
#include "Kit/KitFont.h"
#include "Kit/PillButton.h"
#include "Kit/Row.h"
#include "Kit/SXLabel.h"
#include "Kit/Stack.h"
#include "Kit/Theme.h"
#include "Kit/Toast.h"
#include "Kit/ToolModal.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
// A title clear of the card's buttons, a help paragraph and the foot [Cancel, Done] on the right.
QWidget* standIn() {
  auto* tool = new ToolModal;
  auto* title = new Row(30);
  auto* name = label("Run check", KitFont::system(17, QFont::DemiBold), Theme::fg());
  name->setParent(title);
  title->layout = [name](Row& r) { name->setGeometry(0, 0, std::max(0, r.width() - 80), 30); };
  auto* help = shPara("Rows of settings in a sheet over the studio. Esc or Done closes it; drag its top to move it.", 13, Theme::mut());
  auto* foot = new Row(32);
  auto* cancel = pillButton("Cancel", "", false, {}, foot);
  auto* done = pillButton("Done", "", true, {}, foot);
  foot->layout = [cancel, done](Row& r) {
    done->setGeometry(r.width() - 96, 0, 96, 32);
    cancel->setGeometry(r.width() - 96 - 8 - 96, 0, 96, 32);
  };
  tool->set({title, help, foot});
  return tool;
}

void writeLook(QPointer<QWidget> over, QString dir, QStringList looks, std::function<void(const QString&)> done) {
  if (!over || looks.isEmpty()) return;
  QString look = looks.takeFirst();
  QWidget* window = over->window();
  Theme::pin(window, look.toStdString());
  auto& s = GallerySheet::sample();
  QWidget* content = s.make ? s.make() : standIn();
  QSizeF size = s.make ? s.size : QSizeF(620, 342);
  if (auto* tool = qobject_cast<ToolModal*>(content); tool && !s.make) size = tool->cardSize();
  QPointer<ModalOverlay> overlay = ModalOverlay::present(over, content, size);
  Toast::show("Live now", Toast::Kind::live);
  Dispatch::after(0.7, [over, dir, looks, done, overlay, look, window] {
    if (!over) return;
    QImage picture = over->grab().toImage();
    QString path = QDir(dir).filePath(QString("sheet-%1.png").arg(look));
    bool ok = picture.save(path, "PNG");
    done(QString("%1 %2x%3%4").arg(path).arg(picture.width()).arg(picture.height()).arg(ok ? "" : " (not written)"));
    if (overlay) overlay->release();
    Theme::pin(window, "");
    writeLook(over, dir, looks, done);
  });
}
}  // namespace

namespace GallerySheet {
Sample& sample() {
  static Sample s;
  return s;
}

void write(QWidget* over, const QString& dir, std::function<void(const QString& line)> done) {
  QDir().mkpath(dir);
  writeLook(over, dir, {"dark", "light"}, std::move(done));
}
}  // namespace GallerySheet
