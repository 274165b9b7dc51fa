#include "Kit/RenameField.h"

#include <QKeyEvent>
#include <QPointer>

#include "Kit/KitHost.h"
#include "Kit/KitView.h"
#include "Platform/Dispatch/Dispatch.h"

RenameField::RenameField(const QString& text, QWidget* parent) : SXTextField(text, parent) {
  lineToken = Theme::acc();
  ink = Theme::fg();
  radius = 6;
}

void RenameField::finish(bool commit) {
  if (ended_) return;
  ended_ = true;
  bool inWindow = window() != this;
  if (onEnd) onEnd(commit);
  // The studio keys work again at once.
  if (inWindow) KitHost::focusBack();
}

void RenameField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return finish(false);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return finish(true);
  SXTextField::keyPressEvent(event);
}

void RenameField::focusOutEvent(QFocusEvent* event) {
  SXTextField::focusOutEvent(event);
  // Leaving the field commits; removing it inside the focus change would pull the rug from Qt.
  QPointer<RenameField> self(this);
  Dispatch::main([self] {
    if (self) self->finish(true);
  });
}

namespace InlineRename {
QString changed(const QString& typed, const QString& old) {
  QString t = typed;
  auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
  while (!t.isEmpty() && blank(t.front())) t.remove(0, 1);
  while (!t.isEmpty() && blank(t.back())) t.chop(1);
  return t.isEmpty() || t == old ? QString() : t;
}

RenameField* begin(QWidget* over, QWidget* in, const QString& text, const QFont& font, std::function<void(const QString&)> done) {
  auto* field = new RenameField(text, in);
  field->setFont(font);
  QRect b(over->mapTo(in, QPoint()), over->size());
  auto* kit = qobject_cast<KitView*>(in);
  double z = kit ? kit->zoom() : 1.0;
  // 22 points high, centred on the label, from 4 points left of it, at least 120 points wide.
  QRectF f(b.left() - 4 * z, b.center().y() - 11 * z + 0.5, std::max(b.width() + 12 * z, 120 * z), 22 * z);
  field->setGeometry(f.toRect());
  QPointer<RenameField> weak(field);
  field->onEnd = [weak, text, done](bool commit) {
    if (!weak) return;
    QString typed = weak->text();
    weak->hide();
    weak->deleteLater();
    if (!commit) return;
    if (QString name = changed(typed, text); !name.isEmpty() && done) done(name);
  };
  field->show();
  field->raise();
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return field;
}
}  // namespace InlineRename
