#pragma once
// The slides sheet's import progress card: a spinner, what the import does now, a progress bar
// and a word that the operator can keep working. Progress reports redraw only this card.
#include <QPointer>
#include <QString>

#include "Kit/KitView.h"

class Spinner;

class SlidesBusy : public KitView {
  Q_OBJECT
 public:
  explicit SlidesBusy(QWidget* parent = nullptr);
  // The card of the last sheet render made while an import ran.
  static QPointer<SlidesBusy>& current();
  // "Drawing slide 3 of 12…" with the bar at 3/12 when a total is known, else the step at 0.04.
  void set(const QString& step, int done, int total);
  QString line;
  double frac = 0.04;
  std::optional<double> fitHeight(double) override { return 142.0; }
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;

 private:
  Spinner* spin_;
};
