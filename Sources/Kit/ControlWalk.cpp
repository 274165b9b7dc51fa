#include "Kit/ControlWalk.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QScrollBar>

#include "App/Actions/Actions.h"
#include "Kit/HoverRow.h"
#include "Kit/KitView.h"

namespace ControlWalk {
namespace {
std::string nameOf(const QObject* o) {
  return o->objectName().isEmpty() ? std::string(o->metaObject()->className()) : o->objectName().toStdString();
}

// Scroll areas and their bars scroll whatever they hold: not controls of their own.
bool listed(const QWidget* w) {
  if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollBar*>(w)) return false;
  return ownsClicks(w);
}

// Qt's own controls (message box buttons, fields) act on themselves or through connections the
// walk cannot see; the kit's controls say whether they act.
bool acts(const QWidget* w) {
  if (auto* kit = qobject_cast<const KitView*>(w)) return kit->acts();
  return true;
}

bool acts(const QAction* a) {
  // A closure item always listens to its own trigger: its closure is what counts.
  if (auto* item = qobject_cast<const ClosureMenuItem*>(a)) return bool(item->run);
  // A menu bar item carries its named action.
  QString command = a->data().toString();
  if (!command.isEmpty()) return Actions::has(command.toStdString());
  return true;
}

void menuItems(const QMenu* menu, const std::string& path, std::vector<Entry>& out) {
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    std::string here = path + "/" + a->text().toStdString();
    if (const QMenu* sub = a->menu()) {
      menuItems(sub, here, out);
      continue;
    }
    std::string verdict = !a->isVisible() ? "hidden" : !a->isEnabled() ? "disabled" : acts(a) ? "handler" : "enabled without a handler";
    out.push_back({here, verdict});
  }
}

void visit(const QWidget* w, const std::string& parentPath, std::vector<Entry>& out) {
  std::string path = parentPath.empty() ? nameOf(w) : parentPath + "/" + nameOf(w);
  if (auto* menu = qobject_cast<const QMenu*>(w)) menuItems(menu, path, out);
  if (listed(w)) {
    std::string verdict = !w->isVisible() ? "hidden" : !w->isEnabled() ? "disabled" : acts(w) ? "handler" : "enabled without a handler";
    out.push_back({path, verdict});
  }
  for (const QWidget* kid : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!kid->isWindow()) visit(kid, path, out);
}
}  // namespace

std::vector<Entry> walk(const QWidget* root) {
  std::vector<Entry> out;
  if (root) visit(root, "", out);
  return out;
}

std::string line(const Entry& entry) { return "control: " + entry.path + " — " + entry.verdict; }
}  // namespace ControlWalk
