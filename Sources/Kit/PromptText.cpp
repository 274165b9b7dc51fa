#include "Kit/PromptText.h"

#include <QInputDialog>
#include <QLineEdit>

QString trimSpacesAndTabs(const QString& text) {
  auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
  qsizetype from = 0, to = text.size();
  while (from < to && blank(text[from])) ++from;
  while (to > from && blank(text[to - 1])) --to;
  return text.mid(from, to - from);
}

QInputDialog* promptText(const QString& title, const QString& info, const QString& initial, const QString& okTitle, QWidget* parent,
                         std::function<void(std::optional<QString>)> done) {
  auto* dialog = new QInputDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->setLabelText(info.isEmpty() ? title : title + "\n" + info);
  dialog->setTextValue(initial);
  dialog->setOkButtonText(okTitle);
  dialog->setCancelButtonText("Cancel");
  if (auto* field = dialog->findChild<QLineEdit*>()) field->setMinimumWidth(280);
  auto answered = std::make_shared<bool>(false);
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done, answered](int result) {
    if (*answered) return;
    *answered = true;
    if (done) done(result == QDialog::Accepted ? std::optional<QString>(trimSpacesAndTabs(dialog->textValue())) : std::nullopt);
  });
  dialog->open();
  return dialog;
}
