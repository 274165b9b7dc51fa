#pragma once
// The view kit's part of start-up: the window's theme and content until the studio view lands,
// and the kit's test-run switches (--kit-gallery, --theme-at, --tip-at).
class MainWindow;

namespace KitHooks {
// Applies the theme; the window takes the background colour and a plain flat view as content
// (the gallery with --kit-gallery).
void content(MainWindow& window);
// Schedules the kit's launch switches.
void launch();
}  // namespace KitHooks
