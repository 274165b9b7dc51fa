#pragma once
// The sheet host over the main window for tool sheets, editors and dialogs: the content on a
// rounded card over a dimmed, blurred backdrop; Esc or the close button closes it after a short
// fade; a card 600 points or wider (not a tool sheet) can be dragged and popped out. It also
// keeps the card offset shared by every large sheet and modal.
#include <QPointer>
#include <functional>

#include "Kit/CardHost.h"

class ModalOverlay : public CardHost {
  Q_OBJECT
 public:
  // Presents `content` over the main window's content at that card size; none without one.
  static ModalOverlay* present(QWidget* content, QSizeF size, std::function<void()> onClose = {});
  // Over a given view (the main window's content, or a test's).
  static ModalOverlay* present(QWidget* over, QWidget* content, QSizeF size, std::function<void()> onClose = {});
  static ModalOverlay* current();
  // Overlays whose content sits in a pop-out window; they live until it closes.
  static std::vector<ModalOverlay*>& popped();
  // The remembered drag offset ("ui" › "sheetOffset" as [x, y]); (0, 0) clears it.
  static QPointF savedOffset();
  static void setSavedOffset(QPointF offset);

  QWidget* content() const { return content_; }
  QSizeF size_;
  bool closing() const { return closing_; }

  bool movable() const override { return movable_; }
  // Fades out, then removes itself, calls `onClose` and posts the closed notice.
  void close() override;
  // Removes itself at once without `onClose` (a tool sheet leaving for its own window).
  void release();
  void popOut() override;
  void layoutChildren() override;
  // The card size shown in the overlay's bounds.
  QSizeF shownSize() const;

 protected:
  void forgetPopped() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ModalOverlay(QWidget* over, QWidget* content, QSizeF size);
  void finishClose();
  QPointer<QWidget> content_;
  bool movable_ = false;
  bool closing_ = false;
};
