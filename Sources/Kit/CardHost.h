#pragma once
// What the modal host and the sheet overlay share: a card over a view with a dimmed, blurred
// backdrop that swallows clicks, a close and a pop-out button on the card's top right, dragging
// a large card by its top band with a clamp (the offset remembered for the next large card),
// and the entrance and exit motion (fades through the kit paint opacity, slides by frames).
#include <QPointer>
#include <optional>

#include "Kit/FlatView.h"
#include "Kit/PopOutWindow.h"
#include "Kit/SheetBackdrop.h"
#include "Kit/Tween.h"

class QelIconButton;

class CardHost : public FlatView {
  Q_OBJECT
 public:
  // Keeps at least 160 points of the card inside left and right, its top edge between the
  // host's top and 90 points above its bottom.
  static QPointF clamp(QPointF p, QSizeF card, QSizeF host);
  // Whether a press on `hit` may start a drag of `card` (passive views, not controls).
  static bool paneDragSurface(QWidget* hit, QWidget* card);

  FlatView* card() const { return card_; }
  QelIconButton* closeButton() const { return closeB_; }
  QelIconButton* popButton() const { return popB_; }
  PopOutWindow* pop() const { return pop_; }
  QPointF offset() const { return offset_; }
  // Moves the card from its centred place (each layout clamps what it shows).
  void setOffset(QPointF offset);
  bool dragging() const { return dragFrom_.has_value(); }
  const SheetBackdrop& backdrop() const { return backdrop_; }
  // Takes a new picture of what lies under the host now (a snapshot right after a change).
  void refreshBackdrop() {
    if (backdrop_.on()) backdrop_.refresh();
  }
  // The card rectangle the last layout gave.
  QRect cardFrame() const;

  // Called when the card has gone for good: closed, or its pop-out window closed.
  std::function<void()> onClose;

  virtual bool movable() const = 0;
  virtual void close() = 0;
  virtual void popOut() = 0;

 protected:
  explicit CardHost(QWidget* parent = nullptr);
  void setCard(FlatView* card);
  // Places the card of that size at the centre plus `o`, and its buttons at its top right.
  void placeCard(QRectF frame);
  // Centred: scrim, blur and a swallowing backdrop; moved: clear and clicks beside the card pass.
  void resolveMoved();
  // Above the other views of its parent, under the toasts shown there.
  void raiseUnderToasts();
  void enter();
  void exit(std::function<void()> done);
  // Leaves the window and shows `view` in a pop-out window; its close ends this host.
  void popInto(QWidget* view, QSize size, int inset);
  // Drops this host from its owner's list of popped hosts.
  virtual void forgetPopped() = 0;
  QPointer<PopOutWindow> pop_;

  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void popClosed();
  bool inBand(QPoint hostPoint) const;
  QPointer<FlatView> card_;
  QelIconButton* closeB_;
  QelIconButton* popB_;
  QPointF offset_;
  QSizeF shownCard_;
  std::optional<QPointF> dragFrom_;
  double shift_ = 0;
  SheetBackdrop backdrop_;
  Tween fade_;
  Tween cardMotion_;
};
