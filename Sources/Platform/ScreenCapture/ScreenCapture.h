#pragma once
// What can be captured on this desktop and a grabber for one display area or one window. The
// X11 backend reads through xcb with MIT-SHM; windows are read from their Composite pixmap, so
// parts covered by other windows still come out right.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Frames/CpuFrame.h"
#include "Platform/Frames/FramePool.h"

namespace ScreenCapture {
struct Display {
  uint32_t id = 0;  // the RandR output
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

struct Window {
  uint32_t id = 0;
  std::string title;  // the window's name
  std::string app;    // the class part of WM_CLASS
  int width = 0, height = 0;
  uint32_t pid = 0;  // _NET_WM_PID, 0 when not set
};

// An open capture. `grab` runs on the capture thread only.
class Grabber {
 public:
  virtual ~Grabber() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // A whole opaque frame (BGRA, or BGRX read in place from the server's shared image), or none
  // when the target is gone or the read failed.
  virtual FramePtr grab(FramePool& pool) = 0;
  // Draws the pointer into what is grabbed (off until asked; a portal stream draws its own).
  virtual void setCursor(bool) {}
};

// Nothing of these works without an X display; lists are then empty and opens fail.
std::vector<Display> displays();
// The window manager's client list; without one, the root's mapped children that have a name.
std::vector<Window> windows();
// A part of the screen in root coordinates (already clamped to the display).
std::unique_ptr<Grabber> openArea(int x, int y, int width, int height);
std::unique_ptr<Grabber> openWindow(uint32_t id);
}  // namespace ScreenCapture
