#pragma once
// The soft shadow of a FlatView: a sibling just below it that paints a blurred rounded shape.
// The blurred picture is kept until the size, corner or shadow changes.
#include <QImage>
#include <QWidget>
#include <functional>

#include "Kit/Theme.h"

class ShadowView : public QWidget {
 public:
  explicit ShadowView(QWidget* parent);
  // Places the shadow for a view of `frame` (parent coordinates) with that corner and shadow.
  void follow(const QRect& frame, double corner, const Theme::Shadow& shadow);
  // How many times the picture was blurred (the cache's misses).
  int renders() const { return renders_; }
  // The paint opacity of the view it belongs to (it fades with it).
  std::function<double()> opacity;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QSize size_;
  double corner_ = -1;
  Theme::Shadow shadow_;
  int renders_ = 0;
};
