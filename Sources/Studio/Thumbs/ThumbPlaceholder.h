#pragma once
// The card over a thumbnail whose sources have no picture yet: a symbol for the source's kind,
// its name and its state ("No signal" unless the source says more).
#include <QString>

#include "Kit/KitView.h"

class ThumbPlaceholder : public KitView {
  Q_OBJECT
 public:
  explicit ThumbPlaceholder(QWidget* parent = nullptr);
  // Stores the texts; repaints only when one of them changed.
  void set(const QString& type, const QString& name, const QString& state);
  QString type, name, state;
  // The symbol drawn for a source type.
  static std::string symbolFor(const QString& type);

 protected:
  void paint(QPainter& p) override;
};
