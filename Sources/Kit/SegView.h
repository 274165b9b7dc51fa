#pragma once
// A segmented control of the settings pages: a rounded track with one segment per option, the
// selected one raised. A click on another segment selects it and reports its id; the selected
// and the disabled segments ignore clicks.
#include <QString>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "Kit/KitView.h"

class SegView : public KitView {
  Q_OBJECT
 public:
  using Options = std::vector<std::pair<QString, QString>>;  // id, title
  SegView(Options options, QString value, std::function<void(const QString&)> change, QWidget* parent = nullptr);

  Options options;
  QString value;
  std::function<void(const QString&)> change;
  std::set<QString> disabled;
  double height = 34;

  // Segment k (from 0) in design points, and the segment under a point's x; -1 when none.
  QRectF segment(int k) const;
  int segmentAt(double x) const;
  QSize sizeHint() const override { return {0, int(height)}; }
  std::optional<double> fitHeight(double) override { return height; }
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(change) && options.size() > 1; }

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  double segWidth() const;
};
