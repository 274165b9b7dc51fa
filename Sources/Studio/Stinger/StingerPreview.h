#pragma once
// The dialog's picture area: a still frame of the clip scaled to fit on black, or the clip
// playing once, silently. Still requests are numbered and only the newest one's picture is
// shown, so a fast drag never ends on an older frame.
#include <QImage>
#include <QTimer>
#include <memory>

#include "Studio/Sheets/VideoStage.h"

class MediaPlayer;
class FrameUploader;

class StingerPreview : public VideoStage {
  Q_OBJECT
 public:
  explicit StingerPreview(QWidget* parent = nullptr);
  ~StingerPreview() override;
  // Stops a preview and asks for the still at `ms`.
  void showStill(const std::string& path, double ms);
  // Plays the clip once from its start in this area, without sound.
  void play(const std::string& path);
  bool playing() const { return player_ != nullptr; }
  uint64_t stillsAsked() const { return asked_; }
  // Runs when a still landed (tests).
  std::function<void()> onStill;

 private:
  void stopPlaying();
  void pull();
  uint64_t asked_ = 0;
  std::unique_ptr<MediaPlayer> player_;
  QTimer frames_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
