#pragma once
// Asks for one line of text in a dialog that opens without blocking: `done` gets the text with
// leading and trailing spaces and tabs removed, or none when cancelled.
#include <QString>
#include <functional>
#include <optional>

class QInputDialog;
class QWidget;

QInputDialog* promptText(const QString& title, const QString& info, const QString& initial, const QString& okTitle, QWidget* parent,
                         std::function<void(std::optional<QString>)> done);
// Spaces and tabs off both ends; line breaks stay.
QString trimSpacesAndTabs(const QString& text);
