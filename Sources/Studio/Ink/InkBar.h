#pragma once
// The drawing bar over the top of the program picture while drawing is on: the four tools, the
// colours, the stroke sizes, the fade choice, undo, clear, save and Done. Every choice goes into
// the ink preferences and every action to the shared drawing; the bar keeps nothing of its own.
// Narrow places get the compact build (one colour dot with a menu, one size button that
// cycles); when even that does not fit, labels drop and then the row scrolls sideways.
#include <QString>
#include <vector>

#include "Kit/FlatView.h"

class SXButton;
class InkRow;

class InkBar : public FlatView {
  Q_OBJECT
 public:
  explicit InkBar(QWidget* parent = nullptr);
  bool compact = false;
  // Rebuilds the items from the preferences.
  void rebuild();
  // Shows the labels that fit in `room` and returns the width the bar takes, at most `room`.
  double fit(double room);
  // The width every item needs with the labels as they are.
  double needed() const;
  void layoutChildren() override;

  // The items of the current build, group by group (tools, colours, sizes, actions).
  const std::vector<std::vector<QWidget*>>& items() const { return items_; }
  // The row of items: wider than the bar when it scrolls; `offset` is how far it is scrolled.
  QWidget* row() const;
  double offset() const { return offset_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<std::vector<QWidget*>> items_;
  double offset_ = 0;
  KitView* clip_;
  InkRow* row_;
  SXButton* done_;
  double doneW_;
};
