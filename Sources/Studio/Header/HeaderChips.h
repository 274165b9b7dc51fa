#pragma once
// The header's row of status chips, drawn from the live state on every redraw (it keeps no copy
// of it). While the program starts, the first chip shows a spinner in place of its dot.
#include <functional>

#include "Kit/KitView.h"
#include "Studio/Header/ChipState.h"

class Spinner;

class HeaderChips : public KitView {
  Q_OBJECT
 public:
  explicit HeaderChips(QWidget* parent = nullptr);
  // The state the chips are drawn from; the live one unless a test gives its own.
  std::function<ChipState(double sinceBoot)> state = ChipState::now;
  std::vector<Chip> chips() const;
  bool ticks() const;
  // The width every chip together needs.
  double fitWidth() const;
  static double fitWidth(const std::vector<Chip>& chips);
  // The space before a chip's text.
  static double leadWidth(const Chip& chip);
  static QFont font(const Chip& chip);
  Spinner* spinner() const { return spinner_; }

 protected:
  void paint(QPainter& p) override;

 private:
  double boot_;
  Spinner* spinner_;
};
