#pragma once
// Gives the settings store and the show store their window side: their notices become toasts
// over the main window. Installed when the main window exists; the settings notice waits for it.
namespace ToastHosts {
void install();
}  // namespace ToastHosts
