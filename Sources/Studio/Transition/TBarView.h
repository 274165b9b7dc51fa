#pragma once
// The T-bar: drag the handle from its resting end to mix Program into Preview by hand. The mix
// amount is always the distance travelled from the resting end; when the mix lands (program and
// preview swap) the bar rests at the end it reached and the next mix goes the other way. It
// also follows timed transitions, travelling to the other end with them.
#include <functional>
#include <utility>

#include "Kit/KitView.h"

class TBarView : public KitView {
  Q_OBJECT
 public:
  explicit TBarView(QWidget* parent = nullptr);

  std::function<void(double)> onMove;  // the mix amount 0…1 while the operator drags
  std::function<bool()> canDrag = [] { return true; };
  // After every move: (landed, takenOver).
  std::function<std::pair<bool, bool>()> moveEnded = [] { return std::make_pair(false, false); };
  double progress = 0;
  double pos = 0;      // 0 = top end, 1 = bottom end of the travel
  bool down = false;   // resting at the bottom: the next mix is dragged upwards
  bool held = false;
  bool landed = false;
  bool autoT = false;
  bool hover = false;
  double inset = 14;

  // The running transition each frame: its progress, whether one runs and whether it is timed.
  void follow(double p, bool inTransition, bool timed);
  // The pointer at y (points) while held: moves the handle and mixes.
  void track(double y);
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
