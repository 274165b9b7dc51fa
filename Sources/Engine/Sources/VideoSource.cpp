#include "Engine/Sources/VideoSource.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Sources/ClearPicture.h"
#include "Model/AudioFile.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Platform/Media/FrameGrid.h"
#include "Platform/Media/HostTime.h"

namespace {
constexpr double kMaxLag = 0.6;
constexpr int64_t kDelayStep = 480;  // 10 ms: smaller changes of the sound delay are not applied
}  // namespace

VideoSource::VideoSource(Source s) : spec_(std::move(s)) {
  audioOnly = AudioFile::isAudioPath(spec_.path);
  if (spec_.path.empty() || !QFileInfo(QString::fromStdString(spec_.path)).isFile()) {
    status_ = "The file is missing.";
    return;  // no player: no picture, duration 0, every operation still works
  }
  bool silent = background() || (spec_.raw.value("keyBg", false) == true);
  if (!silent) feed_ = SoundFeed::named(spec_.id);
  MediaPlayer::Options o;
  o.video = !audioOnly;
  player_ = std::make_unique<MediaPlayer>(spec_.path, o, feed_);
  player_->setOnOpen([this] { opened(); });
  player_->setOnEnd([this] { endOfPlay(); });
  firstPark(20);
}

// Callbacks test whether the token still exists.
VideoSource::~VideoSource() { alive_.reset(); }

void VideoSource::opened() {
  if (player_->state() == MediaPlayer::State::Failed) {
    status_ = player_->error();
    Log::line("video: " + QFileInfo(QString::fromStdString(spec_.path)).fileName().toStdString() + ": " + status_);
    return;
  }
  MediaInfo i = player_->info();
  bool turned = i.rotation != 0;
  double sx = i.sarX / i.sarY;
  if (DataRoot::isTest() && (turned || std::fabs(sx - 1) > 0.01) && i.hasVideo) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "video: straighten %s %dx%d turned=%s scale=%.2fx%.2f -> %dx%d",
                  QFileInfo(QString::fromStdString(spec_.path)).fileName().toUtf8().constData(), i.codedWidth,
                  i.codedHeight, turned ? "true" : "false", sx, 1.0, i.width, i.height);
    Log::line(buf);
  }
}

VideoSource::Span VideoSource::spanOf(double inPt, double outPt, double d) {
  Span s;
  s.in = std::max(inPt, 0.0);
  s.out = outPt > 0 ? outPt : d;
  if (d > 0) {
    s.in = std::min(s.in, std::max(d - 0.5, 0.0));
    s.out = std::min(s.out, d);
  }
  if (s.out <= s.in + 0.25) s.out = s.in + 0.25 < d ? d : 0;
  return s;
}

double VideoSource::posterOf(Span s, double d) {
  double out = s.out > 0 ? s.out : d;
  if (out <= 0) return s.in;
  return s.in + std::clamp((out - s.in) * 0.2, 0.0, 5.0);
}

double VideoSource::duration() {
  if (cachedDuration > 0) return cachedDuration;
  double d = player_ ? player_->duration() : 0;
  if (std::isfinite(d) && d > 0) cachedDuration = d;
  return cachedDuration;
}

double VideoSource::settled(double t) const {
  return HostTime::now() < settleUntil_ ? std::max(t, settleTo_) : t;
}

void VideoSource::flushSound() {
  if (feed_) feed_->requestFlush();
}

void VideoSource::seek(double x, double tolerance) {
  double now = HostTime::now();
  lastTime = x;
  seeking_ = true;
  seekTarget_ = x;
  seekTolerance_ = tolerance;
  wantFrame_ = true;
  wantUntil_ = now + 0.5;
  if (!player_) {
    seeking_ = false;
    return;
  }
  player_->seek(
      x,
      [this, x](bool) {
        // The player lives no longer than this source, and drops its completions with it.
        seeking_ = false;
        settleTo_ = x;
        settleUntil_ = HostTime::now() + 0.6;
        // A cued video is prerolled: the decode thread already holds the pictures after the target.
      },
      tolerance);
}

void VideoSource::pause() {
  if (player_) player_->pause();
}

void VideoSource::resume() {
  if (player_) player_->play();
}

void VideoSource::applySpan() {
  if (!player_) return;
  Span s = span();
  double d = duration();
  player_->setEnd(s.out > 0 && s.out < d - 0.05 ? s.out : 0);
}

void VideoSource::firstPark(int retries) {
  std::weak_ptr<bool> alive = alive_;
  Dispatch::after(0.3, [this, alive, retries] {
    if (!alive.lock() || active) return;
    if (duration() <= 0 && retries > 0 && status_.empty()) {
      firstPark(retries - 1);
      return;
    }
    parked = false;
    park();
  });
}

void VideoSource::play(bool fromIn) {
  applySpan();
  double in = span().in;
  bool atIn = false, doSeek = false;
  if (cued && !seeking_) {
    double current = player_ ? player_->time(HostTime::now()) : 0;
    bool near = std::fabs(current - in) < 0.05;
    if (fromIn) {
      if (near) atIn = true;
      else doSeek = true;
    } else {
      atIn = near;
    }
  } else if (fromIn) {
    doSeek = true;
  }
  if (!fromIn && !doSeek && parked && !background() && !atIn) doSeek = true;
  if (doSeek) seek(in);
  if (fromIn || (parked && !background())) flushSound();
  if (fromIn) manual = false;
  if (cued) {
    avLag = 0;
    rawOffset_ = 0;
    measured_ = false;
    lagFrom_ = HostTime::now() + 0.4;
  }
  active = true;
  parked = userPaused = ended = false;
  if (player_) {
    if (atIn) player_->playAt(in, HostTime::now());  // the cued frame and the first played one line up
    else player_->play();
  }
  cued = false;
}

void VideoSource::cue() {
  if (cued || active || background() || manual || !texture_ || !frameAfterSeek_) return;
  cued = true;
  parked = true;
  if (player_) player_->pause();
  applySpan();
  flushSound();
  seek(span().in);
}

void VideoSource::recue() {
  if (!active || background() || manual) return;
  if (player_) player_->pause();
  active = false;
  parked = true;
  cued = false;
  applySpan();
  seek(duration() > 0 ? span().in : spec_.inPt);
}

void VideoSource::park() {
  if (parked && !active && !cued) return;
  cued = false;
  active = false;
  parked = true;
  if (player_) player_->pause();
  flushSound();
  if (background()) return;  // a scene background rests where it is
  seek(posterOf(span(), duration()));
}

void VideoSource::checkPoints() {
  if (!(spec_.inPt > 0 || spec_.outPt > 0)) return;
  if (asleep || parked || seeking_ || rate() == 0) return;
  Span s = span();
  if (lastTime < s.in - 0.25) {
    seek(s.in);
  } else if (s.out > 0 && lastTime >= s.out - 0.02) {
    if (spec_.mode == "take" || holdAtEnd) {
      player_->pause();
      seek(s.out);
      ended = true;
    } else {
      seek(s.in);  // loop
    }
  }
}

void VideoSource::endOfPlay() {
  if (active && spec_.mode != "take" && !holdAtEnd) {
    seek(duration() > 0 ? span().in : spec_.inPt);
    if (player_) player_->play();
  } else {
    ended = true;
  }
}

void VideoSource::command(const std::string& word) {
  cued = false;
  auto go = [this] {
    active = true;
    parked = false;
    if (player_) player_->play();
  };
  if (word == "play") {
    applySpan();
    Span s = span();
    if ((s.out > 0 && lastTime >= s.out - 0.05) || ended) seek(s.in);
    userPaused = ended = false;
    manual = true;
    go();
  } else if (word == "pause") {
    if (player_) player_->pause();
    manual = false;
    userPaused = true;
  } else if (word == "restart") {
    applySpan();
    seek(span().in);
    flushSound();
    ended = false;
    go();
  } else if (word == "air") {
    applySpan();
    seek(span().in);
    flushSound();
    userPaused = ended = false;
    manual = true;
    go();
  }
}

void VideoSource::measureLag(double h, double v) {
  double heardHost = feed_->heardHost(), heardItem = feed_->heardItem();
  double a = heardItem + rate() * (h - heardHost);
  int64_t delay = feed_->syncDelay();
  double raw = v - a - delay / 48000.0;
  if (std::isfinite(raw) && std::fabs(raw) < 1) {
    rawOffset_ = measured_ ? rawOffset_ + (raw - rawOffset_) * 0.05 : raw;
    measured_ = true;
    char buf[96];
    std::snprintf(buf, sizeof buf, "raw=%.3f audioDelay=%.3f vol=%.2f", rawOffset_, delay / 48000.0, 0.0);
    lagDebug = buf;
  }
  if (!measured_) return;
  if (rawOffset_ >= 0) {  // the picture is ahead: hold it back
    avLag = std::min(rawOffset_, kMaxLag);
    feed_->setSyncDelay(0);
  } else {  // the sound is ahead: the mixer holds it back
    avLag = 0;
    auto target = static_cast<int64_t>(std::trunc(std::min(-rawOffset_, kMaxLag) * 48000));
    if (std::llabs(target - delay) > kDelayStep) feed_->setSyncDelay(target);
  }
}

void VideoSource::update(double h) {
  if (!player_) return;
  h = FrameGrid::pictureTime(h);
  if (status_.empty() && player_->state() == MediaPlayer::State::Failed) status_ = player_->error();
  double now = HostTime::now();
  if (audioOnly) {
    if (!texture_) texture_ = ClearPicture::texture();
    if (!seeking_) lastTime = settled(player_->time(h));
    frameAfterSeek_ = true;
    return;
  }
  if (cued && texture_) return;
  bool stopped = rate() == 0;
  if (stopped && !wantFrame_ && !seeking_ && now > wantUntil_) return;
  if (feed_ && !stopped && !seeking_ && h - feed_->heardHost() < 0.25 && h >= lagFrom_)
    measureLag(h, player_->time(h));
  double t = player_->time(h) - avLag;
  if (!seeking_) lastTime = settled(t);
  FramePtr frame = player_->frameFor(t);
  if (!frame) return;
  if (frame != shown_ || !texture_) {
    if (TexturePtr tex = uploader_.upload(*frame)) {
      texture_ = std::move(tex);
      framesDecoded += 1;
    }
  }
  shown_ = frame;
  if (seeking_) {
    if (std::fabs(frame->time - seekTarget_) < std::max(0.15, seekTolerance_ + 0.05)) frameAfterSeek_ = true;
  } else {
    frameAfterSeek_ = true;
  }
  if (stopped && !seeking_) wantFrame_ = false;
}
