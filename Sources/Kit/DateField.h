#pragma once
// A date and time field on the standard field background: a frameless date-time editor without
// arrows, 32 points tall, that reports each edit.
#include <QDateTime>
#include <functional>

#include "Kit/FlatView.h"

class QDateTimeEdit;

class DateField : public FlatView {
  Q_OBJECT
 public:
  DateField(const QDateTime& date, std::function<void(const QDateTime&)> change, QWidget* parent = nullptr);
  QDateTimeEdit* picker;
  std::function<void(const QDateTime&)> change;
  std::optional<double> fitHeight(double) override { return 32.0; }
  QSize sizeHint() const override;
  void layoutChildren() override;
  void changed();
};
