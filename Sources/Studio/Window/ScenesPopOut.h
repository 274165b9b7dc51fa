#pragma once
// The scenes card in a window of its own ("Scenes"): the studio's card moves into it and back
// below the mixer card when the window closes, by its close button or the card's dock button.
// The window's frame is remembered; it steps aside in the Streamer view.
#include <QWidget>
#include <string>

namespace ScenesPopOut {
// The open scenes window, or null.
QWidget* window();
// Opens the window around the studio's scenes card; nothing when it is open or there is no studio.
void detach();
// Switches the card's look between docked (radius 16) and detached (radius 0).
void setPopped(bool popped);
// Stores the scene tile size ("small", "medium" or "large"; anything else is ignored).
bool setSceneSize(const std::string& name);
// Writes a picture of the window's content as PNG; false when nothing was written.
bool snapshot(const std::string& path);
}  // namespace ScenesPopOut
