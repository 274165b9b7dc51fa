#pragma once
// The preview transport's scrub bar: the track, the marked span with its In and Out flags, and
// the playhead. A press and every drag report a fraction of the bar; the release says done.
#include <functional>

#include "Kit/KitView.h"

class TransportBar : public KitView {
  Q_OBJECT
 public:
  explicit TransportBar(QWidget* parent = nullptr);
  std::function<void(double fraction, bool done)> onScrub;
  double head = 0, a = 0, b = 1;
  // Stores the three fractions; redraws only when one changed.
  void set(double head, double from, double to);
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void report(double x, bool done);
  double width0_ = 0;
};
