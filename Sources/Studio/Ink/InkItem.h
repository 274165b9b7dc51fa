#pragma once
// One item of a drawing bar (the ink bar, the whiteboard editor's tools): an icon, or a colour
// dot of a given radius, lit while chosen; runs its action on a click.
#include <QString>
#include <functional>

#include "Kit/KitControl.h"

class InkItem : public KitControl {
 public:
  InkItem(QString icon, QString color, bool on, QString tip, std::function<void()> act, QWidget* parent, double dot = 8)
      : KitControl(parent), icon_(std::move(icon)), color_(std::move(color)), on_(on), dot_(dot) {
    setToolTip(tip);
    action = std::move(act);
  }

  // On the dark drawing bar (fixed colours) or on a themed surface.
  bool onBar = true;

 protected:
  void paint(QPainter& p) override;

 private:
  QString icon_, color_;
  bool on_;
  double dot_;
};
