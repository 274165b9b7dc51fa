#pragma once
// Covers the program picture while Program shows nothing: the brand mark, "Live Output", a hint,
// and four coloured glows drifting behind a dot grid (drift and breathe run as animations only
// while the card is shown).
#include <QString>
#include <QVariantAnimation>

#include "Kit/FlatView.h"

class IdleCard : public FlatView {
  Q_OBJECT
 public:
  explicit IdleCard(QWidget* parent = nullptr);
  void setSub(const QString& sub);
  const QString& sub() const { return sub_; }
  // The width of the window showing the card; the text sizes follow it.
  void setVw(double vw);
  double titleSize() const;
  double hintSize() const;

 protected:
  void paint(QPainter& p) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QString sub_;
  double vw_ = 1440;
  double drift_ = 0, breathe_ = 1;
  QVariantAnimation driftAnim_, breatheAnim_;
};
