#pragma once
// What a tool sheet needs of the overlay that shows it over the main window: close (running the
// close callback), release (without it), the card's size and a drag offset. `factory` makes the
// host; until the overlay host is plugged in it makes a plain one: a scrim over the window's
// content with a centred card that holds the sheet.
#include <QPointer>
#include <functional>

#include "Kit/FlatView.h"

class SheetHost : public KitView {
  Q_OBJECT
 public:
  using Factory = std::function<SheetHost*(QWidget* content, QWidget* sheet, QSize size, std::function<void()> onClose)>;
  // Makes a host over `content` showing `sheet` at `size`; nothing when it cannot be shown.
  static Factory& factory();
  static SheetHost* present(QWidget* sheet, QSize size, std::function<void()> onClose);
  // The offset the next sheet opens at (the last drag's); kept for the run.
  static QPointF& savedOffset();

  explicit SheetHost(QWidget* parent = nullptr) : KitView(parent) { setZoomRoot(true); }
  virtual void close() = 0;
  virtual void release() = 0;
  virtual QSize cardSize() const = 0;
  virtual void setCardSize(QSize size) = 0;
  // The card's offset from the centre; setting clamps it so the card stays reachable.
  virtual QPointF offset() const = 0;
  virtual void setOffset(QPointF offset) = 0;
  bool movable = false;
};

class PlainSheetHost : public SheetHost {
  Q_OBJECT
 public:
  PlainSheetHost(QWidget* content, QWidget* sheet, QSize size, std::function<void()> onClose);
  void close() override;
  void release() override;
  QSize cardSize() const override { return size_; }
  void setCardSize(QSize size) override;
  QPointF offset() const override { return offset_; }
  void setOffset(QPointF offset) override;
  QRect cardFrame() const;
  void layoutChildren() override;
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FlatView* card_;
  QPointer<QWidget> sheet_;
  QSize size_;
  QPointF offset_;
  std::function<void()> onClose_;
  bool closed_ = false;
};
