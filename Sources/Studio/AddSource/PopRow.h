#pragma once
// A row of the add-source popover: a category (icon, title, count; blue while selected) or a
// source kind (icon, title, hint at the right). Acts when the button is released inside it.
#include <functional>
#include <optional>

#include "Kit/KitControl.h"

class PopRow : public KitControl {
  Q_OBJECT
 public:
  PopRow(const QString& title, const QString& icon, const QString& hint, std::optional<int> count, bool on, bool isCat,
         QWidget* parent = nullptr);
  const QString t, icon, hint;
  const std::optional<int> count;
  const bool on, isCat;
  // The hint as drawn: cut character by character with "…" to 150 points.
  static QString shortHint(const QString& hint);

 protected:
  void paint(QPainter& p) override;
};

// "Nothing matches." in the list when no kind is left.
class PopNone : public KitView {
  Q_OBJECT
 public:
  explicit PopNone(QWidget* parent = nullptr) : KitView(parent) {}

 protected:
  void paint(QPainter& p) override;
};
