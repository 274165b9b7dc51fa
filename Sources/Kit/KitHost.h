#pragma once
// What the kit needs of the window it lives in, filled by the shell (tests fill their own): the
// main window's content, whether the Streamer view shows, where keyboard focus goes back after a
// sheet, and the questions about tool sheets and their own close buttons that later views answer.
// Also the closed notice of modal hosts and sheet overlays.
#include <QPointer>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace KitHost {
struct Provider {
  // The main window's content view, or none.
  std::function<QWidget*()> content;
  // True while the studio view shows the Streamer view (toasts sit higher then).
  std::function<bool()> streamerShown;
  // Gives keyboard focus back to the open editor or the studio after a sheet closed.
  std::function<void()> focusBack;
  // Whether a view is a tool sheet; the head band's height of one (64 with a card gap, else 82).
  std::function<bool(const QWidget*)> isToolSheet;
  std::function<double(const QWidget*)> sheetHead;
  // Whether a card's content already carries its own close button.
  std::function<bool(QWidget*)> hasOwnClose;
  // Shows a tool sheet that left its overlay in a window of its own at that size.
  std::function<void(QWidget* sheet, QSize size)> sheetToWindow;
};
Provider& provider();

// The provider's content, else the main window's central widget, else the widest visible window.
QWidget* content();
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
