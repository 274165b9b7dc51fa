#pragma once
// One tool of the studio toolbar's strip: a rounded icon square with the title under it, a lit
// look while on, an optional count badge. A click runs `onClick` on release inside; a right
// click, or a Ctrl-click when the tile has a menu, calls `onMenu` (and that press never clicks).
#include <functional>
#include <optional>
#include <string>

#include "Kit/KitControl.h"

class QMouseEvent;

class ToolTile : public KitControl {
  Q_OBJECT
 public:
  ToolTile(const QString& name, const QString& title, const std::string& icon, bool record, bool on, QWidget* parent = nullptr);

  QString name;
  std::string sym;
  bool record;
  bool on;
  std::optional<int> badge;
  QString title;
  std::function<void()> onClick;
  std::function<void(ToolTile&, QMouseEvent*)> onMenu;
  bool acts() const override { return bool(onClick); }

  static QFont labelFont();
  // The width the strip gives the tile: max(52, title width + 4).
  double fitWidth() const;
  bool pressed() const { return down_; }
  // The icon square, shrunk while pressed.
  QRectF square() const;
  // The badge's rectangle next to the square's top-right corner.
  QRectF badgeRect() const;

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool down_ = false, menuDown_ = false;
};
