#include "Studio/Ink/InkSave.h"

#include <QBuffer>
#include <QMenu>

#include "Engine/Engine.h"
#include "Engine/Sources/Ink.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"
#include "Kit/HoverRow.h"
#include "Kit/Toast.h"
#include "Studio/Ink/MonitorInk.h"

namespace InkSave {
void menu(QWidget* anchor) {
  auto* m = new QMenu(anchor);
  m->setAttribute(Qt::WA_DeleteOnClose);
  m->addSection("Save");
  m->addAction(new ClosureMenuItem("Picture on air (PNG)", [] {
    Engine* e = MonitorInk::shared().engine();
    QImage image = e && e->comp && e->programTex ? e->comp->image(*e->programTex) : QImage();
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) {
      Toast::show("Could not save: No picture yet");
      return;
    }
    Ink::exportPages("Varnlight picture", {png}, false);
  }, m));
  for (const auto& t : MonitorInk::shared().targetsOnAir()) {
    if (t.kind != MonitorInk::Target::Kind::board) continue;
    auto board = Whiteboards::current(t.board);
    if (!board) continue;
    QString name = QString::fromStdString(Dictionary::str(*board, "name", "Whiteboard"));
    json record = *board;
    m->addAction(new ClosureMenuItem(name + ": this page (PNG)", [record] { Ink::exportPage(record); }, m));
    m->addAction(new ClosureMenuItem(name + ": all pages (PDF)", [record] { Ink::exportPDF(record); }, m));
  }
  m->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 4)));
}
}  // namespace InkSave
