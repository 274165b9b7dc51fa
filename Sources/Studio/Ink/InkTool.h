#pragma once
// A tool or action of the drawing bar: an icon and a label that the bar may hide when room is
// short; a light capsule while chosen or under the pointer.
#include <QFont>
#include <QString>
#include <functional>

#include "Kit/KitControl.h"

class InkTool : public KitControl {
 public:
  InkTool(QString icon, QString text, bool on, std::function<void()> act, QWidget* parent);
  const QString icon, text;
  const bool on;
  // The width the tool takes in the bar: 36, or the label's width + 42 while it shows.
  double rowWidth() const;
  bool showLabel() const { return showLabel_; }
  void setShowLabel(bool show);

 protected:
  void paint(QPainter& p) override;

 private:
  QFont font_;
  bool showLabel_;
};
