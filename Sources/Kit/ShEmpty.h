#pragma once
// The empty state of a list or column: a dashed rounded box with an optional symbol, a title and
// a wrapping centred message.
#include "Kit/KitView.h"

class QLabel;

class ShEmpty : public KitView {
  Q_OBJECT
 public:
  ShEmpty(const QString& icon, const QString& title, const QString& sub, QWidget* parent = nullptr);
  QString icon;
  QString title;
  QString sub;
  QLabel* subLabel() const { return subL_; }
  // Where the message starts: below the symbol and the title.
  double top() const;
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;

 private:
  double subHeight(double width) const;
  QLabel* subL_;
};
