#pragma once
// The drawing bar over the top of the program picture while drawing is on: the four tools, the
// colours, the stroke sizes, undo, clear, save and Done. Every choice goes into the ink
// preferences and every action to the shared drawing; the bar keeps nothing of its own. Narrow
// places get the compact build: one colour dot and one size button that cycle.
#include <QString>
#include <vector>

#include "Kit/FlatView.h"

class InkBar : public FlatView {
  Q_OBJECT
 public:
  explicit InkBar(QWidget* parent = nullptr);
  bool compact = false;
  // Rebuilds the items from the preferences.
  void rebuild();
  // The width the bar wants, at most `room`.
  double fit(double room) const;
  void layoutChildren() override;

 private:
  std::vector<QWidget*> items_;
  std::vector<double> widths_;
};
