#pragma once
// The studio's one main window. Closing it quits the program through the ordinary quit path;
// it reports whether it shows (visible, exposed and not minimised) and when it moves to another
// screen, which is what the frame tick follows.
#include <QMainWindow>
#include <functional>

class MainWindow : public QMainWindow {
 public:
  MainWindow();

  // Visible, not minimised, and not fully covered or unmapped (as the window system exposes it).
  bool showing() const;
  // The refresh rate of the screen the window is on; 0 when it has none.
  double screenRate() const;
  // --window-size: a valid size is set at the origin, anything else is ignored.
  bool applySize(const std::string& text);

  // Whether the top 30 points of a remembered frame lie on one of the screens (so it can be
  // grabbed and moved).
  static bool titleOnScreen(const QRect& frame, const QList<QRect>& screens);

  // Called when `showing` may have changed, and when the window changed screens.
  std::function<void()> onShowingChanged;
  std::function<void()> onScreenChanged;
  // Called instead of closing: the quit path decides.
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchWindowHandle();
  bool watching_ = false;
};
