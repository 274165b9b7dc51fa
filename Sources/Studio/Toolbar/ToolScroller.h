#pragma once
// The toolbar's tile strip: centred when the tiles fit, else scrolled by the wheel (10 points a
// notch) or by the arrows at its ends (70 % of the strip a press, eased); the tiles fade out
// under a shown arrow.
#include <memory>
#include <optional>

#include "Kit/KitView.h"

class Timer;
class ToolArrow;
class ToolFade;

class ToolScroller : public KitView {
  Q_OBJECT
 public:
  explicit ToolScroller(QWidget* parent = nullptr);
  ~ToolScroller() override;

  KitView* content;
  ToolArrow* left;
  ToolArrow* right;
  // The fade of the tiles under a shown arrow.
  ToolFade* fade;
  double contentWidth = 4;
  double offset = 0;
  std::optional<double> target;

  // Clamps the offset and places the content and the arrows.
  void place();
  // Starts or retargets the arrow scroll, d = −1 or +1.
  void go(int d);
  // Scrolls by a wheel amount (positive moves towards the start); false when all tiles fit.
  bool scrollBy(double amount);
  void layoutChildren() override { place(); }

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::unique_ptr<Timer> timer_;
};
