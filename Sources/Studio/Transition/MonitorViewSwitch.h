#pragma once
// Three segments choosing which monitors show ("both", "pvw", "pgm", stored at "ui"/"monView").
// The studio view lays out both monitors whatever is chosen and keeps the switch hidden.
#include <array>
#include <functional>
#include <optional>

#include "Kit/KitView.h"

class MonitorViewSwitch : public KitView {
  Q_OBJECT
 public:
  explicit MonitorViewSwitch(QWidget* parent = nullptr);
  static const std::array<const char*, 3>& modes();
  std::function<void()> onPick;
  std::optional<int> hov;
  bool ownsClicks() const override { return true; }
  // The segment under a point in points, or none.
  std::optional<int> segmentAt(QPointF at) const;
  void pick(int segment);

 protected:
  void paint(QPainter& p) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
