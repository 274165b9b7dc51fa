#include "Studio/Sources/RenameField.h"

#include <QLineEdit>

#include "Kit/KitFont.h"
#include "Kit/KitView.h"
#include "Kit/Theme.h"

QLineEdit* renameField(KitView* host, const QString& text, QRectF frame, std::function<void(const QString&)> done) {
  auto* field = new QLineEdit(text, host);
  field->setObjectName("rename");
  field->setFont(KitFont::system(13 * host->zoom(), QFont::DemiBold));
  field->setFrame(false);
  field->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; }")
                           .arg(Theme::well().now().name(QColor::HexArgb), Theme::fg().now().name(), Theme::acc().now().name()));
  host->place(field, frame);
  field->show();
  field->raise();
  field->setFocus();
  field->selectAll();
  QObject::connect(field, &QLineEdit::editingFinished, field, [field, text, done] {
    if (!field->isVisible()) return;
    QString next = field->text().trimmed();
    field->hide();
    field->deleteLater();
    if (!next.isEmpty() && next != text && done) done(next);
  });
  return field;
}
