#pragma once
// A card that holds the frame of a panel not in the program yet: the panel's name, faint, in the
// middle of an ordinary card, so the window keeps its shape while the panel is built.
#include "Kit/FlatView.h"

class PlaceholderCard : public FlatView {
  Q_OBJECT
 public:
  explicit PlaceholderCard(const QString& title, QWidget* parent = nullptr);
  QString title() const { return title_; }

 protected:
  void paint(QPainter& p) override;

 private:
  QString title_;
};
