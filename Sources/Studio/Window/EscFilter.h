#pragma once
// Esc in the main window leaves the Studio view for the Streamer view, seen before any view gets
// the key; it is left alone while typing, with Ctrl or Alt held, or while a dialog is up.
#include <QObject>

class StudioView;

class EscFilter : public QObject {
  Q_OBJECT
 public:
  explicit EscFilter(StudioView* view);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Whether an Esc with these facts is the studio's to take.
  static bool takes(bool mainWindow, bool modifiers, bool typing, bool dialogUp, bool studioShown);
  // Esc pressed in the main window now: true when the studio took it.
  static bool press(StudioView& view, bool modifiers);

 private:
  StudioView* view_;
};
