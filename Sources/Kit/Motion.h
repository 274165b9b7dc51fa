#pragma once
// Press and hover motion for the whole program, chosen by class name: an application event
// filter shrinks the pressed control a little (a paint-time scale of the kit base) and springs it
// back on release, cross-fades hover looks and lifts a few tiles. Controls with their own click
// handling end the walk from the pressed widget upwards.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace Motion {
void install();
// Cubic Bézier timing through (x1, y1) and (x2, y2) at time fraction x.
double bezier(double x1, double y1, double x2, double y2, double x);
// The class name of a widget, without namespaces.
QString className(const QWidget* w);
bool pressable(const QWidget* w);
bool enabled(const QWidget* w);
double scaleFor(const QWidget* w);
// The widget a press on `hit` gives feedback to, or none.
QWidget* target(QWidget* hit);
// A press on `hit` and the release of the pressed widget.
void press(QWidget* hit);
void release();
QWidget* pressed();
// Animates a kit view's press scale: a shrink over `seconds`, or a spring back to 1.
void scale(QWidget* w, double to, double seconds);
// Raises a view's frame by `points` over 0.18 s (0 settles it back where its owner put it).
void lift(QWidget* w, double points);
// The lift a view has now, in points.
double liftOf(const QWidget* w);
// Cross-fades the next look of a kit view from its current one.
void fade(QWidget* w, double seconds);
// Hover words, press words and the tables of names.
bool hoverFades(const QWidget* w);
double liftFor(const QString& name);

struct AuditEntry {
  QString name;
  bool pressable;
  QPoint centre;
};
// Every clickable class under `root` (once per class name), with whether it is pressable;
// prints "press-audit at <name> x,y" for each.
std::vector<AuditEntry> audit(QWidget* root, bool print = true);
}  // namespace Motion
