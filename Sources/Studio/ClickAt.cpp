#include "Studio/ClickAt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "App/LaunchSwitches.h"
#include "Helpers/Num.h"
#include "Kit/ModalHost.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace {
std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(by, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The class name, and the object name where the view has one (so a line tells buttons apart).
std::string name(const QWidget* w) {
  std::string out = w->metaObject()->className();
  if (!w->objectName().isEmpty()) out += "#" + w->objectName().toStdString();
  return out;
}

void post(QWidget* window, QPointF at, QEvent::Type type) {
  QWidget* target = window->childAt(at.toPoint());
  if (!target) target = window;
  QPointF local = target->mapFrom(window, at);
  auto buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QCoreApplication::postEvent(target, new QMouseEvent(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier));
}
}  // namespace

namespace ClickAt {
std::string describe(const std::string& group, QWidget* window, double x, double y) {
  QWidget* hit = window->childAt(QPoint(int(x), int(y)));
  std::string line = "click-at " + group + ": hit " + (hit ? hit->metaObject()->className() : "nil") + " at ";
  if (hit) {
    QRect r(hit->mapTo(window, QPoint()), hit->size());
    line += "{{" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + "}, {" + std::to_string(r.width()) + ", " +
            std::to_string(r.height()) + "}}";
  } else {
    line += "-";
  }
  line += " chain ";
  int n = 0;
  for (QWidget* w = hit; w && n < 8; w = w->parentWidget(), ++n) line += (n ? " < " : "") + name(w);
  return line;
}

void install(const std::vector<std::string>& args, QWidget* window) {
  auto value = LaunchSwitches::value(args, "--click-at");
  if (!value || !window) return;
  QPointer<QWidget> win(window);
  Dispatch::after(1.8, [] {
    if (auto* modal = ModalHost::current()) {
      Log::line("click-at: closing a modal first");
      modal->close();
    }
  });
  auto groups = split(*value, ';');
  for (size_t i = 0; i < groups.size(); ++i) {
    std::vector<double> nums;
    for (const auto& part : split(groups[i], ','))
      if (auto v = Num::parseWithin(part, -1e6, 1e6)) nums.push_back(*v);
    if (nums.size() < 2) continue;
    double x = nums[0], y = nums[1], hold = nums.size() > 2 ? std::max(nums[2], 0.0) : 0.0;
    Dispatch::after(2.5 + 1.2 * double(i), [win, group = groups[i], x, y, hold] {
      if (!win) return;
      Log::line(describe(group, win, x, y));
      std::fflush(stdout);
      Dispatch::main([win, x, y] {
        if (win) post(win, {x, y}, QEvent::MouseButtonPress);
      });
      Dispatch::after(hold, [win, x, y] {
        if (win) post(win, {x, y}, QEvent::MouseButtonRelease);
      });
    });
  }
}
}  // namespace ClickAt
