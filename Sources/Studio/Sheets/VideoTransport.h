#pragma once
// The on-air transport of the videos sheet for the featured video: back to the start, back and
// forward 10 s, play or pause, a seek slider and the time. All of it goes through the media
// gate, so the sheet never holds the player on air.
#include <QString>
#include <string>
#include <vector>

#include "Kit/KitView.h"

class SliderView;
class SXLabel;
class SXButton;

class VideoTransport : public KitView {
  Q_OBJECT
 public:
  explicit VideoTransport(QWidget* parent = nullptr);
  // The video on air (its source id); empty hides the transport's work.
  std::string id;
  // "1:15" from 75.4 s; minutes only, no hours (3725 s is "62:05"); not a number above 0 is "0:00".
  static QString clock(double seconds);
  // Brings the slider, the time and the play button up to date.
  void tick();
  // Moves by `by` seconds within 0 … duration − 0.1.
  void jump(double by);
  void layoutChildren() override;
  SliderView* seek = nullptr;
  SXLabel* time = nullptr;
  std::vector<SXButton*> buttons;
};
