#pragma once
// How the kit reaches the main window: providers the shell fills at start-up (tests fill their
// own); kit code never includes the shell. Besides the window: whether the Streamer view shows,
// where keyboard focus goes back after a sheet, and what tool sheets answer about themselves.
// Also the closed notice of modal hosts and sheet overlays.
#include <QPointer>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace KitHost {
// The main window's provider; empty until filled.
std::function<QWidget*()>& mainWindowProvider();
// The main window, or none.
QWidget* mainWindow();
// The main window's content view (its central widget, else the window); without a main window
// the widest visible window's (a main window first), or none.
QWidget* content();

struct Provider {
  // True while the studio view shows the Streamer view (toasts sit higher then).
  std::function<bool()> streamerShown;
  // Gives keyboard focus back to the open editor or the studio after a sheet closed.
  std::function<void()> focusBack;
  // Whether a view is a tool sheet; the head band's height of one (64 with a card gap, else 82).
  std::function<bool(const QWidget*)> isToolSheet;
  std::function<double(const QWidget*)> sheetHead;
  // Whether a card's content already carries its own close button.
  std::function<bool(QWidget*)> hasOwnClose;
};
Provider& provider();

bool streamerShown();
void focusBack();
bool isToolSheet(const QWidget* w);
double sheetHead(const QWidget* sheet);
bool hasOwnClose(QWidget* content);

// Runs after a modal host or sheet overlay went away or popped out.
std::vector<std::function<void()>>& onModalClosed();
// Runs the closed notice on a later main-queue turn (after `delay` seconds when given).
void postModalClosed(double delay = 0);
}  // namespace KitHost
