#pragma once
// One toast on screen: the card with its dot and at most two lines of text. It keeps its place
// when the host resizes, fades in and out through the kit paint opacity, holds while hovered.
#include <QPointer>

#include "Kit/FlatView.h"
#include "Kit/Toast.h"
#include "Kit/Tween.h"

class WrapText;

class ToastCard : public FlatView {
  Q_OBJECT
 public:
  ToastCard(const QString& text, Toast::Kind kind, QWidget* host);

  bool hovering = false;
  double stay = 3;

  Toast::Kind kind() const { return kind_; }
  QString text() const;
  WrapText* label() const { return label_; }
  FlatView* dot() const { return dot_; }
  // Sizes the card and its parts for the host's width.
  void size(double hostWidth);
  // Keeps the card where `place` puts it, now and on every resize of the host.
  void anchor(std::function<void()> place);
  // Fades in (sliding in from the right when `slide`) and starts the dismiss timer.
  void appear(bool slide);
  // Starts (or restarts) the dismiss timer.
  void schedule(double seconds);
  bool timerRunning() const { return timer_.active(); }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void dismiss();
  Toast::Kind kind_;
  FlatView* dot_;
  WrapText* label_;
  std::function<void()> place_;
  double slide_ = 0;
  Timer timer_;
  Tween fade_;
  Tween slideIn_;
};
