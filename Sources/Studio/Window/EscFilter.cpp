#include "Studio/Window/EscFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "Studio/Window/StudioView.h"

EscFilter::EscFilter(StudioView* view) : QObject(view), view_(view) { qApp->installEventFilter(this); }

bool EscFilter::takes(bool mainWindow, bool modifiers, bool typing, bool dialogUp, bool studioShown) {
  return mainWindow && !modifiers && !typing && !dialogUp && studioShown;
}

bool EscFilter::press(StudioView& view, bool modifiers) {
  QWidget* focus = QApplication::focusWidget();
  bool typing = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
                qobject_cast<QAbstractSpinBox*>(focus);
  if (!takes(true, modifiers, typing, QApplication::activeModalWidget() != nullptr, view.view == "studio")) return false;
  view.showView("streamer");
  return true;
}

bool EscFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Each key press reaches the filter once per object it travels through; the window is enough.
  if (key->key() != Qt::Key_Escape || !widget || !widget->isWindow()) return false;
  if (widget != view_->window()) return false;
  return press(*view_, key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
