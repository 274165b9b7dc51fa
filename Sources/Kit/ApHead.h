#pragma once
// The header row of a dialog or tool section: a soft icon tile, a title and a wrapping help line.
#include "Kit/KitView.h"

class FormText;
class SXLabel;

class ApHead : public KitView {
  Q_OBJECT
 public:
  ApHead(const QString& icon, bool on, const QString& title, const QString& help, QWidget* parent = nullptr);
  QString icon;
  bool on;
  SXLabel* title;
  FormText* help;
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;

 private:
  double helpHeight(double width) const;
};
