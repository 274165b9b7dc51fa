#pragma once
// The header's show pill: the open show's name and a chevron on a rounded track; a click runs the
// owner's action (the show menu). Status dots (7-point views) added into it sit after the chevron.
#include "Kit/KitControl.h"

class ShowPill : public KitControl {
  Q_OBJECT
 public:
  explicit ShowPill(QWidget* parent = nullptr);

  QString title = "Untitled show";
  static QFont font();
  // The title without leading and trailing spaces of any width (line breaks are kept).
  static QString trimmed(const QString& title);
  // The pill's width apart from its title: 54 when the title carries room for a dot, else 39.
  static double extra(const QString& title);
  // The trimmed title's width, rounded up and kept to 220 − extra.
  double titleWidth() const;
  void placeDots();
  void layoutChildren() override { placeDots(); }

 protected:
  void paint(QPainter& p) override;
  void childEvent(QChildEvent* event) override;
};
