#pragma once
// A numbered list of steps: "1.", "2."… right-aligned in a narrow margin, each step wrapping in
// lines of 23 points, no gap between steps.
#include <QStringList>

#include "Kit/KitView.h"

class ShSteps : public KitView {
  Q_OBJECT
 public:
  explicit ShSteps(const QStringList& steps, QWidget* parent = nullptr);
  QStringList steps;
  static constexpr double lh = 23;
  std::optional<double> fitHeight(double width) override;
  // The lines of one step at a text width.
  static QStringList lines(const QString& step, double width);

 protected:
  void paint(QPainter& p) override;
};
