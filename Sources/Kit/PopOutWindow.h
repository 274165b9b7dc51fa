#pragma once
// The window a popped-out card or sheet content lives in, beside the main window or on another
// screen. Its frame is remembered for the next pop-out (not in test runs) and brought back onto
// a screen when the screens changed. Closing it ends the card: `onClosed` runs at once and the
// hosted view goes one main-queue turn later.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class FlatView;

class PopOutWindow : public QObject {
  Q_OBJECT
 public:
  // Shows `view` in a new window of that content size, inset on every side. Listed in `open`
  // until its window has closed.
  PopOutWindow(QWidget* view, QSize size, int inset, std::function<void()> onClosed);
  ~PopOutWindow() override;

  QWidget* window() const { return window_; }
  FlatView* content() const { return content_; }
  void close();

  static std::vector<PopOutWindow*>& open();
  // A remembered frame moved so its title bar lies on one of `screens` (the nearest one).
  static QRect onScreen(const QRect& frame, const std::vector<QRect>& screens);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closed();
  QPointer<QWidget> window_;
  FlatView* content_ = nullptr;
  QPointer<QWidget> view_;
  int inset_ = 0;
  std::function<void()> onClosed_;
  bool done_ = false;
};
