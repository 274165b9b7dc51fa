#pragma once
// The content of the scenes window: a plain surface that holds the scenes card and hands the
// keys typed in it to the studio view, so studio shortcuts work while that window is in front.
#include "Kit/FlatView.h"

class PopOutHost : public FlatView {
  Q_OBJECT
 public:
  explicit PopOutHost(QWidget* parent = nullptr);
  void layoutChildren() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
