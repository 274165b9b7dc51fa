#pragma once
// Opening the stinger dialog, and adding a clip through a file dialog.
#include <functional>

class QWidget;

namespace StingerDialog {
// Asks for a video file (asynchronously) and adds it to the show's list; `done` runs once the
// file dialog closed, whether a file was chosen or not.
void add(std::function<void()> done = {});
// Opens the dialog over the main window; with an empty list the file dialog comes first, and
// the dialog opens only when a clip was added. `over` presents it over another view (tests).
void show(QWidget* over = nullptr);
// Start-up: "--gfx-dialog stinger" opens it.
void install();
}  // namespace StingerDialog
