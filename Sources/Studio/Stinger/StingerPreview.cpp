#include "Studio/Stinger/StingerPreview.h"

#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaDecoder.h"
#include "Platform/Media/MediaPlayer.h"
#include "Studio/Stinger/StingerStill.h"

StingerPreview::StingerPreview(QWidget* parent) : VideoStage(parent) {
  frames_.setInterval(1000 / 30);
  connect(&frames_, &QTimer::timeout, this, [this] { pull(); });
}

StingerPreview::~StingerPreview() { alive_.reset(); }

void StingerPreview::stopPlaying() {
  frames_.stop();
  player_.reset();
}

void StingerPreview::showStill(const std::string& path, double ms) {
  stopPlaying();
  if (path.empty()) return;
  uint64_t request = ++asked_;
  std::weak_ptr<bool> alive = alive_;
  StingerStill::at(path, ms, [this, alive, request](QImage img) {
    if (alive.expired() || request != asked_) return;  // a newer request is on its way
    setPicture(img);
    if (onStill) onStill();
  });
}

void StingerPreview::play(const std::string& path) {
  if (path.empty()) return;
  ++asked_;  // a still still decoding must not cover the preview
  stopPlaying();
  MediaPlayer::Options o;
  o.keepAlpha = true;
  if (auto seq = MediaDecoder::sequenceOf(path)) o.sequence = seq->pattern, o.sequenceStart = seq->start;
  player_ = std::make_unique<MediaPlayer>(path, o, nullptr);
  MediaPlayer* p = player_.get();
  std::weak_ptr<bool> alive = alive_;
  player_->setOnOpen([this, p, alive] {
    if (alive.expired() || player_.get() != p || p->state() != MediaPlayer::State::Ready) return;
    setPicture(QImage());
    p->play();
    frames_.start();
  });
  player_->setOnEnd([this, p, alive] {
    if (!alive.expired() && player_.get() == p) frames_.stop();
  });
}

void StingerPreview::pull() {
  if (!player_) return;
  FramePtr f = player_->frameFor(player_->time(HostTime::now()));
  if (!f) return;
  setPicture(StingerStill::image(*f));
}
