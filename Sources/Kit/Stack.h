#pragma once
// Vertical stacks: items top to bottom inside a padding with a gap between visible items; a view
// that answers `fitHeight` gets the height it asks for, others keep their own. StackScroll
// scrolls a stack (no scroll bars: the wheel and the keyboard scroll).
#include <QMargins>
#include <QScrollArea>
#include <vector>

#include "Kit/FlatView.h"

// The height a container gives a child at a width: 0 when hidden, its fitHeight when it has
// one, else its frame height.
double childHeight(QWidget* child, double width);

class Stack : public FlatView {
  Q_OBJECT
 public:
  explicit Stack(double gap = 0, QMarginsF pad = {}, QWidget* parent = nullptr);
  // Replaces the items (the same views again are re-added in the new order).
  void setItems(const std::vector<QWidget*>& items);
  void add(QWidget* item);
  const std::vector<QWidget*>& items() const { return items_; }
  double gap = 0;
  QMarginsF pad;
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;

 private:
  double place(double width, bool apply);
  std::vector<QWidget*> items_;
};

class StackScroll : public QScrollArea {
  Q_OBJECT
 public:
  explicit StackScroll(Stack* stack, QWidget* parent = nullptr);
  Stack* stack() const { return stack_; }
  QWidget* document() const { return doc_; }
  // Sizes the document and the stack for the visible width.
  void fit();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Stack* stack_;
  QWidget* doc_;
};
