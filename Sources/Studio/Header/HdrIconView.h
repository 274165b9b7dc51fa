#pragma once
// A header icon shown in a token colour, filling the view.
#include <string>

#include "Kit/KitView.h"
#include "Kit/Theme.h"

class HdrIconView : public KitView {
  Q_OBJECT
 public:
  HdrIconView(const std::string& icon, const Token& ink, QWidget* parent = nullptr);

 protected:
  void paint(QPainter& p) override;

 private:
  std::string icon_;
  const Token& ink_;
};
