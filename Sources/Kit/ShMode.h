#pragma once
// A selectable mode tile: a title, an optional hint under it, outlined in the accent when chosen.
#include "Kit/KitControl.h"
#include "Kit/Theme.h"

class ShMode : public KitControl {
  Q_OBJECT
 public:
  ShMode(const QString& title, const QString& hint, bool on, std::function<void()> action = {}, QWidget* parent = nullptr);
  QString title;
  // No hint when empty.
  QString hint;
  bool on;
  Token accent = Theme::acc();
  std::optional<double> fitHeight(double) override { return hint.isEmpty() ? 42.0 : 61.0; }
  QColor fillNow() const;
  QColor outlineNow() const;

 protected:
  void paint(QPainter& p) override;
};
