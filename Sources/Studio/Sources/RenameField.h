#pragma once
// The in-place rename field of the sources card (a source's name, a folder's): the current
// text selected in a small accent-bordered field over `frame` of `host`; `done` gets the trimmed
// text when editing ends and it is not empty and differs from the old one.
#include <QRectF>
#include <QString>
#include <functional>

class KitView;
class QLineEdit;

QLineEdit* renameField(KitView* host, const QString& text, QRectF frame, std::function<void(const QString&)> done);
