#pragma once
// The strip under the program picture: the video playing on Program and how long until it ends
// or loops ("ends in 0:42"), or how much is left while it is paused.
#include <QString>

#include "Kit/FlatView.h"

class Engine;
class SXLabel;

class ProgramTimeLeft : public FlatView {
  Q_OBJECT
 public:
  explicit ProgramTimeLeft(QWidget* parent = nullptr);
  SXLabel* name = nullptr;
  SXLabel* left = nullptr;
  // Recomputes from the program scene; shows the strip only for a video with an end point.
  void load(Engine& engine);
  // "0:42" below an hour, "1:02:03" from an hour; whole seconds rounded up.
  static QString clock(double seconds);
  void layoutChildren() override;
};
