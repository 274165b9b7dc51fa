#include "Studio/Header/ShowPillMenu.h"

#include <QMenu>
#include <QPixmap>

#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Model/ShowStore.h"
#include "Studio/Header/ShowPill.h"

namespace ShowPillMenu {
namespace {
struct Item {
  const char* title;
  const char* icon;
  std::function<void()> run;  // none: its window is not in the program yet
  QKeySequence keys = {};
};

const std::vector<Item>& items() {
  static const std::vector<Item> list{
      {"New show…", "plus", nullptr},
      {"Open show…", "list", nullptr},
      {"Save", "check", [] { ShowStore::save(false, "show"); }, QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"Save as…", "copy", [] { ShowStore::save(true, "show"); }},
      {"Save as template…", "image", [] { ShowStore::save(false, "template"); }},
      {"Earlier versions…", "restart", nullptr},
  };
  return list;
}
}  // namespace

QMenu* build(const std::string& showName, QWidget* owner) {
  auto* menu = new QMenu(owner);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QString name = showName.empty() ? QString("Untitled show") : QString::fromStdString(showName);
  QAction* title = menu->addAction(name.toUpper());
  title->setEnabled(false);
  title->setFont(KitFont::spaced(KitFont::system(11, QFont::DemiBold), 0.6));
  menu->addSeparator();
  QColor ink = menu->palette().color(QPalette::Text);
  for (const Item& item : items()) {
    QAction* a = menu->addAction(item.title);
    QImage icon = QelIcon::image(item.icon, 16, ink, 1.75, menu->devicePixelRatioF());
    if (!icon.isNull()) a->setIcon(QIcon(QPixmap::fromImage(icon)));
    if (!item.keys.isEmpty()) {
      // Shown as a hint only: the menu bar's Save owns the key itself.
      a->setShortcut(item.keys);
      a->setShortcutContext(Qt::WidgetShortcut);
      a->setShortcutVisibleInContextMenu(true);
    }
    if (item.run) QObject::connect(a, &QAction::triggered, menu, item.run);
    else a->setEnabled(false);
  }
  return menu;
}

void open(ShowPill& pill, const std::string& showName) {
  QMenu* menu = build(showName, &pill);
  menu->popup(pill.mapToGlobal(QPoint(0, pill.height() + int(4 * pill.zoom()))));
}
}  // namespace ShowPillMenu
