#pragma once
// The header's Fusion/Focus switch. Fusion (the default): both views work on the same program;
// Focus: only the open view works and the other one's sources sleep. The state lives in the "ui"
// setting "linkViews"; the button only shows and flips it.
#include <functional>

#include "Kit/KitControl.h"

class FusionButton : public KitControl {
  Q_OBJECT
 public:
  explicit FusionButton(QWidget* parent = nullptr);
  // True unless "linkViews" holds the flag false.
  static bool on();
  static QString label() { return on() ? "Fusion" : "Focus"; }
  static QFont font();
  // The width the header gives the button: the label's width plus 49.
  static double fitWidth();
  // Called after a flip (the main window re-applies which sources sleep).
  std::function<void()> onFlip;
  bool acts() const override { return true; }  // it flips the setting itself

 protected:
  void paint(QPainter& p) override;
  void clicked() override;

 private:
  void syncTip();
};
