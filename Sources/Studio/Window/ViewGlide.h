#pragma once
// Frame and fade animations of the studio window's areas: children glide from where they were to
// where the layout puts them, and views enter sliding in from an offset while they fade in. Each
// animation is a QVariantAnimation on the widget's geometry and the kit's paint opacity (a
// QGraphicsEffect would break the OpenGL monitors inside). A new animation of a view replaces its
// running one; `finish` jumps every running one to its end.
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>

class QVariantAnimation;
class QWidget;

class ViewGlide : public QObject {
  Q_OBJECT
 public:
  explicit ViewGlide(QWidget* host);
  // A cubic timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1).
  static QEasingCurve bezier(double x1, double y1, double x2, double y2);

  // Runs `layout` at once, then glides every direct child of the host that it moved or resized
  // from its old frame to its new one.
  void relayout(const std::function<void()>& layout, double seconds, const QEasingCurve& curve);
  // `w` enters from its frame shifted by `offset` pixels, fading in from 0 when `fade`; started
  // `elapsed` seconds ago (a late entrance ends with one begun earlier).
  void enter(QWidget* w, QPoint offset, bool fade, double seconds, const QEasingCurve& curve, double elapsed = 0);
  // `w` grows from `from` to its frame, drawn above its siblings until it is done.
  void morph(QWidget* w, QRect from, double seconds, const QEasingCurve& curve);
  // Ends every running animation at its final frame.
  void finish();
  bool running(QWidget* w) const;
  // Where the view ends up: its running animation's end, else its frame.
  QRect resting(QWidget* w) const;

 private:
  QVariantAnimation* animate(QWidget* w, QRect from, QRect to, double fadeFrom, double seconds, const QEasingCurve& curve,
                             double elapsed, std::function<void()> done = {});
  QWidget* host_;
  std::map<QWidget*, QPointer<QVariantAnimation>> running_;
};
