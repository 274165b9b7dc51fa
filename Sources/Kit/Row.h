#pragma once
// Row containers: a Row of fixed height placed by a closure, equal-width Columns, and a FlowRow
// that wraps its views into rows, right-aligning the views after a Spacer.
#include <functional>
#include <vector>

#include "Kit/FlatView.h"

class Row : public FlatView {
  Q_OBJECT
 public:
  explicit Row(double height, std::function<void(Row&)> layout = {}, QWidget* parent = nullptr);
  double rowHeight;
  std::function<void(Row&)> layout;
  std::optional<double> fitHeight(double) override { return rowHeight; }
  void layoutChildren() override;
};

class Columns : public FlatView {
  Q_OBJECT
 public:
  explicit Columns(const std::vector<QWidget*>& columns = {}, double gap = 12, QWidget* parent = nullptr);
  void setColumns(const std::vector<QWidget*>& columns);
  double gap;
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;

 private:
  std::vector<QWidget*> columns_;
};

class FlowRow : public FlatView {
  Q_OBJECT
 public:
  explicit FlowRow(const std::vector<QWidget*>& views = {}, double gap = 8, double rowH = 32, QWidget* parent = nullptr);
  void setViews(const std::vector<QWidget*>& views);
  double gap;
  double rowH;
  bool balanced = false;
  // Places the views for a width (frames only with `apply`); returns the height.
  double place(double width, bool apply);
  // The narrowest width that keeps the row count of `width` (balanced rows only).
  double wrapWidth(double width);
  std::optional<double> fitHeight(double width) override { return place(wrapWidth(width), false); }
  void layoutChildren() override;

 private:
  double viewWidth(QWidget* v, double full) const;
  std::vector<QWidget*> views_;
};
