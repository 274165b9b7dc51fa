#pragma once
// The header row of a source folder: chevron, folder icon, name and member count. A click opens
// or closes the folder, a double click renames it (and does not toggle), a right click asks for
// its menu; it shows a drop outline while a dragged row would go into it.
#include <functional>

#include "Kit/KitView.h"
#include "Platform/Dispatch/Dispatch.h"

class QContextMenuEvent;

class FolderRow : public KitView {
  Q_OBJECT
 public:
  FolderRow(const QString& name, int count, bool open, QWidget* parent = nullptr);

  std::function<void()> onToggle;
  std::function<void()> onRename;
  std::function<void(QContextMenuEvent*)> onMenu;
  const QString name;
  const int count;
  const bool open;
  double angle;  // the chevron: 90 open, 0 closed
  bool hover = false;

  void setDropInto(bool on);
  bool dropInto() const { return dropInto_; }
  // Turns the chevron from `from` to where the open state puts it, over 0.15 s.
  void turn(double from);

 protected:
  void paint(QPainter& p) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void released(bool second);
  bool dropInto_ = false;
  bool skipRelease_ = false;
  int clickGen_ = 0;
  Timer click_;
  Timer spin_;
};
