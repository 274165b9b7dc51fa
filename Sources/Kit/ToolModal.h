#pragma once
// A small scrolling tool dialog: rows in a stack, shown in a sheet overlay 620 points wide and
// as tall as the rows need (the overlay still shrinks it to the window).
#include <QPointer>
#include <functional>
#include <vector>

#include "Kit/KitView.h"

class ModalOverlay;
class Stack;
class StackScroll;

class ToolModal : public KitView {
  Q_OBJECT
 public:
  explicit ToolModal(QWidget* parent = nullptr);
  Stack* stack() const { return stack_; }
  StackScroll* scroll() const { return scroll_; }
  QPointer<ModalOverlay> overlay;
  std::function<void()> onClose;

  // The card size for the rows now: 620 by their height at 576 wide plus 42.
  QSizeF cardSize();
  // Presents the dialog in a sheet overlay over `over` (the main window's content when none).
  ModalOverlay* present(QWidget* over = nullptr);
  // Replaces the rows and refits the overlay.
  void set(const std::vector<QWidget*>& rows);
  void layoutChildren() override;

 private:
  Stack* stack_;
  StackScroll* scroll_;
};
