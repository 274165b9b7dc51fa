#pragma once
// The red band above the sources card that names the graphics on air ("On program:" and a chip
// each for the lower third, banner, ticker and logo). A chip opens the graphics panel. Hidden
// while nothing is on air; the host measures it with `place` and lays out again on `onChange`.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kit/FlatView.h"
#include "Platform/Dispatch/Dispatch.h"

class SXLabel;

class LiveStrip : public FlatView {
  Q_OBJECT
 public:
  using Chip = std::pair<std::string, std::string>;  // label, graphics tab
  explicit LiveStrip(QWidget* parent = nullptr);

  // The chips the renderer's on-air flags give now, in the fixed order.
  static std::vector<Chip> onAir();
  void refresh();
  // Flows the dot, the label and the chips into rows of `width`; returns the height.
  double place(double width, bool apply);
  void layoutChildren() override { place(bounds().width(), true); }

  std::function<void()> onChange;
  std::vector<Chip> chips;
  std::vector<QWidget*> views;
  // Opens the graphics panel on a tab; filled by the graphics panel.
  static std::function<void(const std::string& tab)>& openGraphics();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  FlatView* dot_;
  SXLabel* lead_;
  Timer pulse_;
};
