#include "Program/Shell/StatusItem.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <memory>

#include "Audio/AudioEngine.h"
#include "Kit/Theme.h"
#include "Model/DataRoot.h"
#include "Output/Output.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Program/Shell/MenuWidgets.h"

namespace StatusItem {

namespace {
QSystemTrayIcon* item = nullptr;
std::unique_ptr<QMenu> menu;

QIcon dot(const QColor& color) {
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QRectF(5, 5, 8, 8));
  return QIcon(pixmap);
}

template <typename T>
T read(const std::function<T()>& fn) {
  return fn ? fn() : T{};
}
}  // namespace

Host& host() {
  static Host h{.muted = [] { return AudioEngine::shared().streamMuted; }};
  return h;
}

StatusState state() {
  const Host& h = host();
  return StatusState{.relays = read(h.relays),
                     .live = read(h.live),
                     .outputRunning = read(h.outputRunning),
                     .muted = read(h.muted),
                     .recording = read(h.recording)};
}

bool installed() { return item != nullptr; }

void install() {
  if (item || DataRoot::isTest()) return;
  item = new QSystemTrayIcon(qApp);
  Output::shared().onChange.push_back(refresh);
  AudioEngine::shared().onChange.push_back(refresh);
  refresh();
  item->show();
}

void refresh() {
  if (!item) return;
  // The open menu stays as it is; the new one replaces it once it closes.
  if (menu && menu->isVisible()) {
    QObject::connect(menu.get(), &QMenu::aboutToHide, qApp, [] { Dispatch::main(refresh); }, Qt::SingleShotConnection);
    return;
  }
  StatusState s = state();
  item->setIcon(dot((StatusMenu::onAir(s) ? Theme::recDot() : Theme::idleDot()).dark));
  item->setToolTip(QString::fromStdString("Varnlight Native" + StatusMenu::title(s)));
  auto next = std::make_unique<QMenu>();
  MenuWidgets::fill(next.get(), StatusMenu::items(s, qApp->applicationName().toStdString()));
  item->setContextMenu(next.get());
  menu = std::move(next);  // the previous menu and its items go
}

}  // namespace StatusItem
