#include "Program/Shell/MenuWidgets.h"

#include <QKeySequence>

namespace MenuWidgets {

QString label(const std::string& title) { return QString::fromStdString(title).replace("&", "&&"); }

std::string plain(const QString& label) { return QString(label).replace("&&", "&").toStdString(); }

void fill(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const auto& item : items) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    if (!item.items.empty()) {
      QMenu* sub = menu->addMenu(label(item.title));
      fill(sub, item.items);
      continue;
    }
    QAction* action = menu->addAction(label(item.title));
    action->setEnabled(item.enabled);
    if (!item.keys.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.keys), QKeySequence::PortableText));
    if (!item.command.empty()) {
      std::string command = item.command;
      QObject::connect(action, &QAction::triggered, action, [command] { MenuCommands::run(command); });
    }
  }
}

void install(QMenuBar* bar, const std::vector<Menu>& menus) {
  for (const auto& menu : menus) fill(bar->addMenu(label(menu.title)), menu.items);
}

std::vector<std::string> describe(const QMenuBar* bar) {
  std::vector<std::string> lines;
  for (const QAction* top : bar->actions()) {
    const QMenu* menu = top->menu();
    std::string line = "menu: " + (menu ? plain(menu->title()) : std::string()) + " — ";
    std::string items;
    if (menu)
      for (const QAction* a : menu->actions())
        if (!a->isSeparator()) items += (items.empty() ? "" : " | ") + plain(a->text());
    lines.push_back(line + items);
  }
  return lines;
}

}  // namespace MenuWidgets
