#pragma once
// The window a tool sheet pops out into: its one child fills it, its appearance is pinned when
// it is made, and its frame is remembered under "windowFrame" › <autosave> in normal runs (a
// remembered frame is moved onto a screen that is there now, title bar visible). Closing it
// reports through `willClose` before it hides.
#include <QWidget>
#include <functional>

class SheetWindow : public QWidget {
  Q_OBJECT
 public:
  SheetWindow(QWidget* content, QSize size, const QString& title, const QString& autosave);
  std::function<void()> willClose;
  QString autosave;
  // `frame` moved and cut so it lies on one of `screens` with its top edge inside it.
  static QRect onScreen(QRect frame, const std::vector<QRect>& screens);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void restoreFrame(QSize size);
  void saveFrame();
};
