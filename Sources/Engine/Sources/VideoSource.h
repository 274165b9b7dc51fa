#pragma once
// A media file (a video, or a sound file shown as an invisible picture) as a picture of the
// show. Nothing is pushed from another thread: once per tick `update` takes the frame due at
// the tick's host time from the media player and uploads it. The engine decides what plays
// (`play`, `cue`, `park`, `checkPoints`); panels send transport `command`s. The sound goes to
// the mixer through the feed named after the source id, and the picture is held back (or the
// sound delayed, up to 0.6 s) so the two line up.
//
// Main thread only; the player's threads are behind MediaPlayer.
#include <memory>
#include <string>

#include "Engine/VideoPicture.h"
#include "Model/Source.h"
#include "Platform/Frames/FrameUploader.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/SoundFeed.h"

class VideoSource : public VideoPicture {
 public:
  explicit VideoSource(Source spec);
  ~VideoSource() override;


  TexturePtr texture() const override { return texture_; }
  void update(double hostTime) override;
  void play(bool fromIn) override;
  void park() override;
  void cue();
  void recue();
  void checkPoints();
  void command(const std::string& word);
  void applySpan() override;
  // The transport's scrubbing: moves the player and shows the frame there, also while paused
  // (a player-only seek left a paused picture and its time where they were). A tolerance above
  // 0 takes any picture that near (coarse seeks while the bar is dragged).
  void seekTo(double t, double tolerance = 0) { seek(t, tolerance); }
  const Source& spec() const override { return spec_; }
  void setSpec(const Source& s) override { spec_ = s; }
  void pause() override;
  void resume() override;
  std::string status() const override { return status_; }

  // In and out point from the record and a duration (0: unknown); out 0 means none.
  struct Span {
    double in = 0, out = 0;
  };
  static Span spanOf(double inPt, double outPt, double duration);
  Span span() { return spanOf(spec_.inPt, spec_.outPt, duration()); }
  // Where a parked video rests: a fifth into its span, at most 5 s after the in point.
  static double posterOf(Span span, double duration);
  double duration();
  bool background() const { return spec_.id.rfind("bg:", 0) == 0; }

  double rate() const override { return player_ ? player_->rate() : 0; }
  bool playing() const { return rate() != 0; }
  bool seeking() const { return seeking_; }
  // The player's end point (0: none), for the transport and tests.
  double endPoint() const { return player_ ? player_->end() : 0; }
  // The frame shown now, as decoded (tests read its colour).
  FramePtr shownFrame() const { return shown_; }
  // Media time up to which the sound went to the feed; `nudge` wakes the sound thread at once
  // (tests that move a fake host clock).
  double soundThrough() const { return player_ ? player_->soundThrough() : 0; }
  // The player's position at a host time (before any picture delay).
  double mediaTime(double host) const { return player_ ? player_->time(host) : 0; }
  void nudge() {
    if (player_) player_->nudge();
  }

  // (holdAtEnd, asleep, wasPlaying, parked, manual, lastTime, avLag, lagDebug and
  // framesDecoded live in VideoPicture.)
  bool active = false, userPaused = false, ended = false, cued = false;
  bool audioOnly = false;
  double cachedDuration = 0;

  // Lip-sync step alone (tests drive it with made-up clocks).
  void measureLag(double hostTime, double videoTime);

 private:
  void seek(double x, double tolerance = 0);
  void firstPark(int retries);
  void endOfPlay();
  void opened();
  double settled(double t) const;
  void flushSound();

  Source spec_;
  std::string status_;  // why nothing plays ("" while fine): a missing or unreadable file
  std::unique_ptr<MediaPlayer> player_;
  std::shared_ptr<SoundFeed> feed_;
  TexturePtr texture_;
  FramePtr shown_;
  FrameUploader uploader_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  bool seeking_ = false;
  bool frameAfterSeek_ = false;
  double seekTarget_ = -1, seekTolerance_ = 0;
  double settleTo_ = 0, settleUntil_ = 0;
  double lagFrom_ = 0;
  bool wantFrame_ = true;
  double wantUntil_ = 0;
  double rawOffset_ = 0;
  bool measured_ = false;
};
