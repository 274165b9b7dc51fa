#pragma once
// The soft ends of the tool strip: where an arrow shows, the tiles fade into the toolbar's fill
// over 44 points under it. Painted over the tiles (child widgets cannot take a layer mask), so
// the fill it fades into must be the toolbar's own. Clicks pass through it.
#include "Kit/KitView.h"
#include "Kit/Theme.h"

class ToolFade : public KitView {
  Q_OBJECT
 public:
  ToolFade(Token fill, QWidget* parent = nullptr);
  // Which ends fade; repaints when that changes.
  void setEnds(bool left, bool right);
  bool left() const { return left_; }
  bool right() const { return right_; }
  static constexpr double width = 44;

 protected:
  void paint(QPainter& p) override;

 private:
  Token fill_;
  bool left_ = false, right_ = false;
};
