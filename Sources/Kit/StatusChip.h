#pragma once
// The tool sheet's header chip: a pill with a coloured dot and a short state text. The tone
// ("green", "red", "violet", "amber", anything else neutral) picks the dot and the text colours.
#include "Kit/KitView.h"

class StatusChip : public KitView {
  Q_OBJECT
 public:
  StatusChip(const QString& text, const QString& tone, QWidget* parent = nullptr);
  QString text;
  QString tone;
  static QFont font();
  // The width the chip needs for its text, before any cap.
  double naturalWidth() const;
  QColor textColor() const;
  QColor dotColor() const;

 protected:
  void paint(QPainter& p) override;
};
