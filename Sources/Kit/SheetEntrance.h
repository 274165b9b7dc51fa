#pragma once
// The staggered entrance of a freshly filled sheet: each view fades in (kit paint opacity) and
// slides up into place by moving its frame, each after its own delay. Views that are not kit
// views only slide. One 60 Hz timer drives all of them; a view that goes away is skipped.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "Platform/Dispatch/Dispatch.h"

class SheetEntrance {
 public:
  struct Item {
    QPointer<QWidget> view;
    double delay = 0;
    double duration = 0.5;
    double lift = 10;  // the starting distance below its place
  };
  // The delay of the item at a position in its column: 0.05 s, then 0.04 s more each, up to 0.25 s.
  static double delayAt(int position);
  // The timing curve (a cubic Bézier through (0.16, 1) and (0.3, 1)) at a fraction of the time.
  static double curve(double t);

  void start(std::vector<Item> items);
  bool running() const { return timer_.active(); }
  // Puts every view at its end state now.
  void finish();

 private:
  void step();
  struct Live {
    Item item;
    QPoint home;
    QPoint shown;  // where the entrance last put the view
    bool placed = false;
  };
  std::vector<Live> live_;
  double start_ = 0;
  Timer timer_;
};
