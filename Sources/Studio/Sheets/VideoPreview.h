#pragma once
// The videos sheet's private player: the chosen file plays here, only on this screen and in
// the operator's monitor (a hidden monitor-only mixer channel), never on air. It opens paused at the start; the operator scrubs, steps 10 s, plays and
// pauses, then sends it on air from where it stands ("Play on air") or from the start. A 0.2 s
// tick keeps the slider, the time and the buttons in step with the player. The sheet keeps the
// preview while the same file stays chosen, so it keeps its place and play state.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kit/KitView.h"

class MediaPlayer;
class SoundSink;
class ShButton;
class SliderView;
class SmallButton;
class SXLabel;
class ChipView;
class VideoStage;

class VideoPreview : public KitView {
  Q_OBJECT
 public:
  using GoLive = std::function<void(double fromSeconds)>;
  VideoPreview(std::string path, const QString& name, GoLive goLive, QWidget* parent = nullptr);
  ~VideoPreview() override;
  // The preview on screen, if any.
  static QPointer<VideoPreview>& current();
  // "1:15", "1:02:05" from an hour on; not a number above 0 is "0:00".
  static QString clock(double seconds);
  // Where `jump` lands: `now` + `by`, within 0 … duration − 0.1 (0 … 0 without a duration).
  static double jumpTarget(double now, double by, double duration);

  const std::string path;
  GoLive goLive;
  void setName(const QString& name);

  void play();
  void pause();
  bool playing() const;
  double time() const;
  double duration() const;
  // Seeks to value / 1000 of the duration (nothing without a duration).
  void scrub(double value);
  void jump(double by);
  void tick();
  // Height as a stack item for width `w`: 9w/16 + 168.
  static double heightFor(double w) { return w * 9 / 16 + 168; }
  void layoutChildren() override;

  VideoStage* stage = nullptr;
  ChipView* pvTag = nullptr;
  SXLabel* name = nullptr;
  SliderView* seek = nullptr;
  SXLabel* timeL = nullptr;
  std::vector<ShButton*> btns;
  ShButton* pp = nullptr;
  SmallButton* onAir = nullptr;
  SmallButton* start = nullptr;
  bool scrubbing = false;
  // Pictures shown so far (tests).
  uint64_t pictures = 0;
  // The mixer channel every preview plays into.
  static constexpr const char* kMonitorChannel = "videos:preview";

 private:
  static int& previews();
  static std::shared_ptr<SoundSink> monitorSink();
  void pull();
  std::unique_ptr<MediaPlayer> player_;
  QTimer timer_, frames_;
};
