#include "Program/Shell/StudioInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWindow>

#include "App/LaunchSwitches.h"
#include "Engine/Engine.h"
#include "Helpers/Num.h"
#include "Kit/ModalHost.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Window/StudioView.h"

namespace StudioInput {
namespace {
// The X key codes of the number row, which the studio keys read.
unsigned keyCode(QChar c) { return c >= '1' && c <= '9' ? 10 + unsigned(c.unicode() - '1') : 0; }

int qtKey(const QString& text) {
  if (text.size() != 1) return Qt::Key_unknown;
  QChar c = text[0].toUpper();
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c.unicode();
  return Qt::Key_unknown;
}

std::string previewName() {
  Engine* e = Engine::shared();
  if (!e) return "-";
  for (const Scene& s : e->studio.scenes)
    if (s.id == e->previewId) return s.name;
  return "-";
}

void press(const std::string& text) {
  auto* studio = StudioView::shared();
  QWidget* window = studio ? studio->window() : nullptr;
  if (!window) return;
  QString keys = QString::fromStdString(text);
  bool esc = text == "esc";
  if (esc) {
    // Esc is the window's: nothing in it keeps the focus.
    if (QWidget* focus = window->focusWidget()) focus->clearFocus();
    window->setFocus();
  }
  QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window ? QApplication::focusWidget() : window;
  int key = esc ? int(Qt::Key_Escape) : qtKey(keys);
  unsigned code = esc ? 9 : keys.isEmpty() ? 0 : keyCode(keys[0]);
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, code, 0, 0, esc ? QString(QChar(0x1B)) : keys);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, code, 0, 0, esc ? QString(QChar(0x1B)) : keys);
  QApplication::sendEvent(target, &up);
  Log::line("key " + text + ": preview=“" + previewName() + "” view=" + studio->view + " folder=-");
}

std::string rectText(const QRect& r) {
  return "{{" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + "}, {" + std::to_string(r.width()) + ", " +
         std::to_string(r.height()) + "}}";
}

void mouse(QWidget* window, QEvent::Type type, QPointF at) {
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QPointF global = handle->mapToGlobal(at.toPoint());
  QCoreApplication::postEvent(handle, new QMouseEvent(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier));
}

void fire(const Click& c) {
  auto* studio = StudioView::shared();
  QWidget* window = studio ? studio->window() : nullptr;
  if (!window) return;
  QPoint at(int(c.x), int(c.y));
  QWidget* hit = studio->childAt(at);
  if (!hit && studio->rect().contains(at)) hit = studio;
  std::string chain;
  int n = 0;
  // The object name where a view has one, so a line tells buttons apart.
  for (QWidget* w = hit; w && n < 8; w = w->parentWidget(), ++n)
    chain += std::string(n ? " < " : "") + w->metaObject()->className() + (w->objectName().isEmpty() ? "" : "#" + w->objectName().toStdString());
  std::string where = hit ? rectText(QRect(hit->mapTo(studio, QPoint()), hit->size())) : "-";
  // The control the click meets: a disabled one takes no click and says so.
  QWidget* control = hit;
  while (control && control != studio && !ownsClicks(control)) control = control->parentWidget();
  bool off = control && control != studio && !control->isEnabled();
  Log::line("click-at " + c.text + ": hit " + (hit ? hit->metaObject()->className() : "nil") + " at " + where + " chain " + chain +
            (off ? " — disabled: " + control->toolTip().toStdString() : std::string()));
  QPointF inWindow = studio->mapTo(window, QPointF(c.x, c.y));
  QPointer<QWidget> w(window);
  Dispatch::main([w, inWindow] {
    if (w) mouse(w, QEvent::MouseButtonPress, inWindow);
  });
  Dispatch::after(c.hold, [w, inWindow] {
    if (w) mouse(w, QEvent::MouseButtonRelease, inWindow);
  });
}
}  // namespace

std::vector<Click> clicks(const std::string& value) {
  std::vector<Click> out;
  for (const QString& group : QString::fromStdString(value).split(';', Qt::SkipEmptyParts)) {
    std::vector<double> numbers;
    for (const QString& part : group.split(',', Qt::SkipEmptyParts))
      if (auto n = Num::parse(part.trimmed().toStdString())) numbers.push_back(*n);
    Click c{group.toStdString()};
    if (numbers.size() >= 2) c = {group.toStdString(), true, numbers[0], numbers[1], numbers.size() > 2 ? std::max(0.0, numbers[2]) : 0};
    out.push_back(c);
  }
  return out;
}

void keyAt(const std::vector<std::string>& args) {
  auto both = LaunchSwitches::pair(args, "--key-at");
  if (!both) return;
  auto at = LaunchSwitches::delay(both->second);
  if (!at) return;
  int j = 0;
  for (const QString& key : QString::fromStdString(both->first).split(',', Qt::SkipEmptyParts))
    Dispatch::after(std::max(0.0, *at) + 0.5 * j++, [text = key.toStdString()] { press(text); });
}

void clickAt(const std::vector<std::string>& args) {
  auto value = LaunchSwitches::value(args, "--click-at");
  if (!value || !StudioView::shared() || !StudioView::shared()->window()) return;
  Dispatch::after(1.8, [] {
    if (ModalHost* host = ModalHost::current()) {
      std::string names;
      if (FlatView* card = host->card()) {
        auto kids = card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < std::min<int>(2, int(kids.size())); ++i)
          names += std::string(i ? ", " : "") + "\"" + kids[i]->metaObject()->className() + "\"";
      }
      Log::line("click-at: closing a modal first: [" + names + "]");
      host->close();
    }
  });
  auto groups = clicks(*value);
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].valid) Dispatch::after(2.5 + 1.2 * double(i), [c = groups[i]] { fire(c); });
}
}  // namespace StudioInput
