#pragma once
// The gallery's sheet pictures: a sample sheet presented in a sheet overlay over the gallery with
// a live toast, drawn in both looks (sheet-dark.png, sheet-light.png). The tool sheet registers
// its own sample; until then a small tool dialog stands in.
#include <QSizeF>
#include <QString>
#include <functional>

class QWidget;

namespace GallerySheet {
struct Sample {
  std::function<QWidget*()> make;
  QSizeF size;
};
Sample& sample();
// Presents the sample over `over` in each look, waits for the entrance, writes the picture and
// calls `done` with one line per picture ("<path> WxH", "(not written)" when saving failed).
void write(QWidget* over, const QString& dir, std::function<void(const QString& line)> done);
}  // namespace GallerySheet
