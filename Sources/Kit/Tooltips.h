#pragma once
// The program's own tooltips: a view carries a title and an optional second line; when the
// pointer rests on it, a tip card shows in a frameless top window that takes no focus or clicks,
// beside the view. A press, a key, a scroll or leaving the view hides it.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>

class QWidget;
class TipCard;

namespace Tooltips {
struct Tip {
  QString title;
  QString sub;
  QString style;  // "", "dock" or "dock-below"
};
void setTip(QWidget* view, const QString& title, const QString& sub = {}, const QString& style = {});
void clearTip(QWidget* view);
std::optional<Tip> tip(const QWidget* view);

// Installs the application event filter once.
void install();
// The pointer rests over `hit` (a hover, as the event filter sees it).
void moved(QWidget* hit);
void hide();
// The card's delay for a target: 0.12 s for dock styles, 0.05 s within 0.6 s of the last card,
// else 0.35 s.
double delayFor(const QString& style, double now, double lastShown);
// Where the card goes for a target rectangle (window coordinates, y down) inside the content
// rectangle: its top-left corner and whether it stands above the view.
struct Placement {
  QPoint origin;
  bool above = false;
};
Placement place(const QRect& target, const QRect& content, QSize card, const QString& style);

// The tip window when one shows, else nothing.
QWidget* shownWindow();
TipCard* shownCard();
// --tip-at: hovers a point of the main window (x, y from the content's top-left corner) and
// reports the card one second later.
void tipAt(QWidget* window, QPoint point);
// Writes the sample picture of three dock cards.
bool testPicture(const QString& path);
}  // namespace Tooltips
