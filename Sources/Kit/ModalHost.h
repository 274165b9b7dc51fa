#pragma once
// The single current modal over a view of the main window: the caller's prepared card (a
// settings page, a dialog, a sheet) centred on a dimmed, blurred backdrop, closed by Esc or its
// close button, dragged by its top band and popped out into a window when 600 points or wider.
#include <functional>

#include "Kit/CardHost.h"

class ModalHost : public CardHost {
  Q_OBJECT
 public:
  using SizeFn = std::function<QSizeF(QSizeF)>;
  // Closes the current host, then shows `card` over `view` sized by `sizeFn` (host size to card
  // size). Returns at once; the caller may keep the host weakly and set `onClose`.
  static ModalHost* show(FlatView* card, QWidget* view, bool animated, SizeFn sizeFn);
  static ModalHost* current();
  // Hosts whose card sits in a pop-out window; they live until it closes.
  static std::vector<ModalHost*>& retainedPopped();

  // Off: no close button, no dragging, no pop-out.
  bool showsClose = true;
  QSizeF cardSize() const { return cardSize_; }

  bool movable() const override { return showsClose && cardSize_.width() >= 600; }
  // Dismisses the modal: its card slides a little down as the host fades, `onClose` runs now.
  void close() override;
  void popOut() override;
  void layoutChildren() override;

 protected:
  void forgetPopped() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ModalHost(FlatView* card, QWidget* view, SizeFn sizeFn);
  // Esc no longer reaches this host.
  void stopKeys();
  SizeFn sizeFn_;
  QSizeF cardSize_;
  bool placed_ = false;
  bool keyMon_ = false;
  bool closing_ = false;
};
