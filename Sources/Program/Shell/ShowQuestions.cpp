#include "Program/Shell/ShowQuestions.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "Model/ShowStore.h"

namespace ShowQuestions {

void install(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  ShowStore::host().askUnsaved = [owner](const std::string& name) -> std::string {
    QMessageBox box(QMessageBox::Information, "Varnlight", QString::fromStdString("Save changes to “" + name + "”?"), QMessageBox::NoButton,
                    owner.data());
    box.setTextFormat(Qt::PlainText);  // the show's name comes from a file
    box.setInformativeText("Your changes are lost if you don’t save them.");
    QPushButton* save = box.addButton("Save", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("Don’t save", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return "save";
    if (box.clickedButton() == discard) return "discard";
    return "cancel";
  };
  ShowStore::host().askName = [owner](const std::string& title, const std::string& placeholder,
                                       const std::string& value) -> std::optional<std::string> {
    QInputDialog dialog(owner.data());
    dialog.setWindowTitle("Varnlight");
    dialog.setLabelText(QString::fromStdString(title));
    dialog.setTextValue(QString::fromStdString(value));
    dialog.setOkButtonText("Save");
    dialog.setCancelButtonText("Cancel");
    if (auto* field = dialog.findChild<QLineEdit*>()) {
      field->setPlaceholderText(QString::fromStdString(placeholder));
      field->setFixedWidth(280);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
  };
}

}  // namespace ShowQuestions
