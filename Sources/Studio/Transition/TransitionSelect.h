#pragma once
// The transition picker of the switching column: a pill showing the current transition's label
// (or the id itself when the list does not know it) that opens the transition list as a menu.
#include "Kit/SelectView.h"

class TransitionSelect : public SelectBase {
  Q_OBJECT
 public:
  explicit TransitionSelect(QWidget* parent = nullptr);
  // The list in the mix pass's order, as (id, label).
  static Options listed();

 protected:
  void paint(QPainter& p) override;
  void keyPressEvent(QKeyEvent* event) override;
};
