#include "Kit/ToolModal.h"

#include <cmath>

#include "Kit/ModalOverlay.h"
#include "Kit/Stack.h"

ToolModal::ToolModal(QWidget* parent) : KitView(parent) {
  stack_ = new Stack(12);
  scroll_ = new StackScroll(stack_, this);
}

QSizeF ToolModal::cardSize() { return {620, std::ceil(stack_->fitHeight(576).value_or(0)) + 40 + 2}; }

ModalOverlay* ToolModal::present(QWidget* over) {
  QPointer<ToolModal> self(this);
  auto closed = [self] {
    if (self && self->onClose) self->onClose();
  };
  overlay = over ? ModalOverlay::present(over, this, cardSize(), closed) : ModalOverlay::present(this, cardSize(), closed);
  return overlay;
}

void ToolModal::set(const std::vector<QWidget*>& rows) {
  stack_->setItems(rows);
  if (overlay && overlay->size_ != cardSize()) {
    overlay->size_ = cardSize();
    overlay->relayout();
  }
  relayout();
}

void ToolModal::layoutChildren() {
  scroll_->setGeometry(rect());
  scroll_->fit();
}
