#include "Program/Shell/UserInputFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include "Model/ShowStore.h"

UserInputFilter::UserInputFilter(std::function<void(bool)> seen, QObject* parent) : QObject(parent), seen_(std::move(seen)) {}

void UserInputFilter::install() {
  static UserInputFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new UserInputFilter([](bool leftMouseUp) { ShowStore::userEvent(leftMouseUp); }, qApp);
  qApp->installEventFilter(filter);
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event) {
  // An input event is offered again to each widget it propagates through; the window gets it
  // first and exactly once.
  if (!watched || !watched->isWindowType() || !seen_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
    case QEvent::KeyPress:
      seen_(false);
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) seen_(true);
      break;
    default:
      break;
  }
  return false;
}
