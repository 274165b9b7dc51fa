#pragma once
// The mixer in a window of its own: the mixer card moves into it and back into the studio view
// when the window closes (by its close button or the mixer toggle). Keys typed in it reach the
// studio keys.
#include <QPointer>
#include <QWidget>
#include <functional>

class StudioView;

class MixerWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens the window around the studio's mixer; nothing when it is already out.
  static void detach(StudioView& studio);
  // The open window, or null.
  static MixerWindow* current();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  explicit MixerWindow(StudioView& studio);
  QPointer<StudioView> studio_;
};
