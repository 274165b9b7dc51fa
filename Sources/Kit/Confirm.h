#pragma once
// The app-wide question: a modal alert over the owner's window with the message, an informative
// text, the OK button and "Cancel" (the default). It is opened, never run in a nested loop; the
// answer comes later, true when the OK button was pressed.
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace Confirm {
QMessageBox* ask(QWidget* owner, const QString& message, const QString& info, const QString& button,
                 std::function<void(bool)> answer);
}  // namespace Confirm
