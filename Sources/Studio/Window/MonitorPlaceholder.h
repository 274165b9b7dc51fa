#pragma once
// The frame of a preview or program monitor until the monitor panels land: the 28-point strip
// with the panel's tag, the 16:9 picture (black; window snapshots paint the engine's picture into it) and
// the tally ring around it.
#include "Kit/KitView.h"

class MonitorPlaceholder : public KitView {
  Q_OBJECT
 public:
  MonitorPlaceholder(bool program, QWidget* parent = nullptr);

  struct Edge {
    QRectF frame;  // the picture's frame in the panel's points
    QColor color;
    double width = 1;
  };
  // The tally ring's place and look under the panel's appearance (window pictures draw it).
  Edge tallyEdge() const;
  // The picture's frame: full width, 28 below the top, 16:9 rounded to the nearest point.
  QRectF pictureFrame() const;
  bool program() const { return program_; }

 protected:
  void paint(QPainter& p) override;

 private:
  bool program_;
};
