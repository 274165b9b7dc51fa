#include "Program/Shell/MenuWidgets.h"

#include <QKeySequence>
#include <QPointer>

#include "App/Actions/Actions.h"

namespace MenuWidgets {

namespace {
std::string commandOf(const QAction* a) { return a->data().toString().toStdString(); }

void collect(const QMenu* menu, const std::string& path, std::vector<ItemState>& out) {
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    std::string here = path + " > " + plain(a->text());
    if (const QMenu* sub = a->menu()) {
      collect(sub, here, out);
      continue;
    }
    std::string command = commandOf(a);
    out.push_back(ItemState{here, command, a->isEnabled(), !command.empty() && Actions::has(command)});
  }
}
}  // namespace

QString label(const std::string& title) { return QString::fromStdString(title).replace("&", "&&"); }

std::string plain(const QString& label) { return QString(label).replace("&&", "&").toStdString(); }

void update(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      update(sub);
      continue;
    }
    // An item without an action (the status line) keeps the state it was built with.
    std::string command = commandOf(a);
    if (!command.empty()) a->setEnabled(a->property("vlEnabled").toBool() && Actions::has(command));
  }
}

void update(QMenuBar* bar) {
  for (QAction* top : bar->actions())
    if (QMenu* menu = top->menu()) update(menu);
}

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
    action->setEnabled(item.enabled && !item.command.empty());
    action->setProperty("vlEnabled", item.enabled);
    if (!item.keys.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.keys), QKeySequence::PortableText));
    if (!item.command.empty()) {
      std::string command = item.command;
      action->setData(QString::fromStdString(command));
      QObject::connect(action, &QAction::triggered, action, [command] { Actions::run(command); });
    }
  }
  update(menu);
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { update(menu); });
}

void install(QMenuBar* bar, const std::vector<Menu>& menus) {
  for (const auto& menu : menus) fill(bar->addMenu(label(menu.title)), menu.items);
  // Handlers arrive as their subsystems start: key equivalents must work without a menu shown.
  Actions::onRegister().push_back([weak = QPointer<QMenuBar>(bar)] {
    if (weak) update(weak.data());
  });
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

std::vector<ItemState> walk(const QMenu* menu, const std::string& path) {
  std::vector<ItemState> out;
  collect(menu, path, out);
  return out;
}

std::vector<ItemState> walk(const QMenuBar* bar) {
  std::vector<ItemState> out;
  for (const QAction* top : bar->actions())
    if (const QMenu* menu = top->menu()) collect(menu, plain(menu->title()), out);
  return out;
}

std::string verdict(const ItemState& item) {
  const char* state = !item.enabled ? "disabled" : item.handled ? "handler" : "enabled without a handler";
  return item.path + " — " + state;
}

QAction* find(const QMenuBar* bar, const std::string& command) {
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    std::vector<QMenu*> stack{menu};
    while (!stack.empty()) {
      QMenu* m = stack.back();
      stack.pop_back();
      for (QAction* a : m->actions()) {
        if (a->menu()) stack.push_back(a->menu());
        else if (a->isEnabled() && commandOf(a) == command) return a;
      }
    }
  }
  return nullptr;
}

}  // namespace MenuWidgets
