#pragma once
// The scenes card's one-line label: the kit label (no font smoothing, plain text, cut at the
// end) with its own letter spacing as a share of the font size.
#include "Kit/SXLabel.h"

class ThinLabel : public SXLabel {
  Q_OBJECT
 public:
  explicit ThinLabel(const QString& text = {}, QWidget* parent = nullptr);
  // The system font at a CSS weight (100…900).
  static QFont font(double size, int cssWeight);
  using SXLabel::font;
  void setKernEm(double em);
  double kernEm() const { return kernEm_; }

 private:
  double kernEm_ = -0.01;
};
