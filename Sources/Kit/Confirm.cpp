#include "Kit/Confirm.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace Confirm {
QMessageBox* ask(QWidget* owner, const QString& message, const QString& info, const QString& button,
                 std::function<void(bool)> answer) {
  auto* box = new QMessageBox(QMessageBox::Warning, "Varnlight", message, QMessageBox::Cancel, owner ? owner->window() : nullptr);
  box->setTextFormat(Qt::PlainText);
  box->setInformativeText(info);
  QPushButton* yes = box->addButton(button, QMessageBox::AcceptRole);
  box->setDefaultButton(QMessageBox::Cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box, [box, yes, answer] {
    if (answer) answer(box->clickedButton() == static_cast<QAbstractButton*>(yes));
  });
  box->open();
  return box;
}
}  // namespace Confirm
