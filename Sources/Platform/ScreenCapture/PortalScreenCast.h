#pragma once
// Screen capture in a Wayland session: the desktop portal's ScreenCast interface (over D-Bus)
// lets the operator choose a display or window in the desktop's own chooser, then hands over
// a PipeWire stream of it. The restore token the portal returns is kept in the memo so the
// next start can skip the chooser.
//
// Threads: `open` blocks while the portal answers (the chooser may be up for long): it runs
// on the capture thread, never the main one. The returned grabber is used on that thread.
#include <memory>
#include <string>

#include "Platform/ScreenCapture/ScreenCapture.h"

namespace ScreenCapture {
// Whether this is a Wayland session with a portal to ask.
bool portalSession();

struct PortalResult {
  std::unique_ptr<Grabber> grabber;
  std::string restoreToken;  // empty when the portal gave none
  std::string error;         // why nothing was opened
};
// Asks for one display (`window` false) or one window, restoring `restoreToken` when given.
PortalResult openPortal(bool window, const std::string& restoreToken);
}  // namespace ScreenCapture
