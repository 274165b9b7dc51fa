#pragma once
// One of the header's view tabs ("Studio", "Streamer"): an icon and a title, a raised capsule
// when active. The owner decides which tab is active.
#include <string>

#include "Kit/KitControl.h"

class ViewTab : public KitControl {
  Q_OBJECT
 public:
  ViewTab(const QString& title, const std::string& icon, const QString& tip, QWidget* parent = nullptr);
  QString title;
  std::string icon;
  bool active = false;
  static QFont font();
  // The width the header gives the tab: the title's width rounded up plus 42.
  double fitWidth() const;

 protected:
  void paint(QPainter& p) override;
};
