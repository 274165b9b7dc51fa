#include "Studio/Sheets/VideoPreview.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "Audio/AudioEngine.h"
#include "Audio/AudioFeedPort.h"
#include "Kit/Card.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/ShButton.h"
#include "Kit/SliderView.h"
#include "Kit/SmallButton.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaPlayer.h"
#include "Studio/Sheets/VideoStage.h"
#include "Studio/Stinger/StingerStill.h"

namespace {
bool positive(double v) { return std::isfinite(v) && v > 0; }
}  // namespace

QPointer<VideoPreview>& VideoPreview::current() {
  static QPointer<VideoPreview> view;
  return view;
}

QString VideoPreview::clock(double seconds) {
  if (!positive(seconds)) return "0:00";
  long s = long(std::min(seconds, 1e9));
  if (s < 3600) return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
  return QString("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

double VideoPreview::jumpTarget(double now, double by, double duration) {
  double limit = std::isfinite(duration) ? std::max(0.0, duration - 0.1) : 0.0;
  double from = std::isfinite(now) ? now : 0.0;
  return std::max(0.0, std::min(from + by, limit));
}

VideoPreview::VideoPreview(std::string p, const QString& title, GoLive live, QWidget* parent)
    : KitView(parent), path(std::move(p)), goLive(std::move(live)) {
  setObjectName("VideoPreview");
  current() = this;
  stage = new VideoStage(this);
  stage->setAttribute(Qt::WA_TransparentForMouseEvents);
  pvTag = new ChipView("PREVIEW · only you see this", Token{QColor(0, 0, 0, 153), QColor(0, 0, 0, 153)},
                       Token{QColor(207, 214, 228), QColor(207, 214, 228)}, KitFont::system(11, QFont::Bold), 9, 6, 0, this);
  pvTag->setAttribute(Qt::WA_TransparentForMouseEvents);
  name = new SXLabel(title, this);
  name->setFont(KitFont::system(13, QFont::DemiBold));
  name->setInk(Theme::fg());
  name->setAlignment(Qt::AlignCenter);
  name->setElide(Qt::ElideRight);
  QPointer<VideoPreview> self(this);
  seek = new SliderView(0, 0, 1000, [self](double v) {
    if (!self) return;
    self->scrubbing = false;
    self->scrub(v);
  }, this);
  seek->live = [self](double v) {
    if (!self) return;
    self->scrubbing = true;
    self->scrub(v);
  };
  timeL = new SXLabel("0:00 / 0:00", this);
  timeL->setFont(KitFont::monoDigits(12));
  timeL->setInk(Theme::mut());
  auto round = [&](const QString& icon, ShButton::Kind kind, const QString& tip, std::function<void()> act) {
    auto* b = new ShButton("", kind, std::move(act), icon, this);
    b->setToolTip(tip);
    btns.push_back(b);
    return b;
  };
  round("restart", ShButton::Kind::plain, "Back to the start", [self] {
    if (self && self->player_) self->player_->seek(0);
  });
  round("back10", ShButton::Kind::plain, "Back 10 seconds", [self] {
    if (self) self->jump(-10);
  });
  pp = round("play", ShButton::Kind::primary, "Preview play / pause", [self] {
    if (!self) return;
    self->playing() ? self->pause() : self->play();
    self->tick();
  });
  round("fwd10", ShButton::Kind::plain, "Forward 10 seconds", [self] {
    if (self) self->jump(10);
  });
  onAir = new SmallButton("Play on air", SmallButton::Kind::primary, "play.fill", [self] {
    if (!self) return;
    double from = self->time();
    self->pause();
    if (self->goLive) self->goLive(std::isfinite(from) ? from : 0);
  }, this);
  start = new SmallButton("From the start", SmallButton::Kind::plain, {}, [self] {
    if (!self) return;
    self->pause();
    if (self->goLive) self->goLive(0);
  }, this);
  // Nothing goes to the engine; the sound goes to the operator's monitor only, never on air.
  player_ = std::make_unique<MediaPlayer>(path, MediaPlayer::Options{}, monitorSink());
  MediaPlayer* pl = player_.get();
  player_->setOnOpen([self, pl] {
    if (!self || self->player_.get() != pl || pl->state() != MediaPlayer::State::Ready) return;
    pl->seek(0, [self](bool) {
      if (self) self->pull();
    });
    self->tick();
  });
  player_->setOnEnd([self] {
    if (self) self->tick();
  });
  frames_.setInterval(1000 / 30);
  connect(&frames_, &QTimer::timeout, this, [this] { pull(); });
  frames_.start();
  timer_.setInterval(200);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  timer_.start();
}

VideoPreview::~VideoPreview() {
  timer_.stop();
  frames_.stop();
  if (player_) player_->pause();
  player_.reset();
  // The sheet makes the next preview before it lets the last one go: the channel stays for it.
  if (--previews() == 0) AudioEngine::shared().removePlayerChannel(kMonitorChannel);
}

int& VideoPreview::previews() {
  static int n = 0;
  return n;
}

std::shared_ptr<SoundSink> VideoPreview::monitorSink() {
  ++previews();
  auto channel = AudioEngine::shared().addPlayerChannel(kMonitorChannel, "Video preview", 1.0, "", false, true);
  return channel ? std::make_shared<AudioFeedPort>(channel->core->feed) : nullptr;
}

void VideoPreview::setName(const QString& text) {
  if (name->fullText() != text) name->setFullText(text);
}

bool VideoPreview::playing() const { return player_ && player_->rate() > 0; }
double VideoPreview::time() const { return player_ ? player_->time(HostTime::now()) : 0; }
double VideoPreview::duration() const { return player_ && player_->state() == MediaPlayer::State::Ready ? player_->duration() : 0; }

void VideoPreview::play() {
  if (!player_ || player_->state() != MediaPlayer::State::Ready) return;
  // At the end, play starts again from the top.
  if (duration() > 0 && time() >= duration() - 0.05) player_->seek(0);
  player_->play();
}

void VideoPreview::pause() {
  if (player_ && player_->rate() > 0) player_->pause();
}

void VideoPreview::scrub(double value) {
  double d = duration();
  if (!positive(d) || !std::isfinite(value)) return;
  player_->seek(std::clamp(value, 0.0, 1000.0) / 1000 * d, [self = QPointer<VideoPreview>(this)](bool) {
    if (self) self->pull();
  });
}

void VideoPreview::jump(double by) {
  if (!player_ || player_->state() != MediaPlayer::State::Ready) return;
  player_->seek(jumpTarget(time(), by, duration()), [self = QPointer<VideoPreview>(this)](bool) {
    if (self) self->pull();
  });
  tick();
}

void VideoPreview::pull() {
  if (!player_ || player_->state() != MediaPlayer::State::Ready) return;
  FramePtr f = player_->frameFor(time());
  if (!f) return;
  stage->setPicture(StingerStill::image(*f));
  ++pictures;
}

void VideoPreview::tick() {
  double now = time(), d = duration();
  if (positive(d) && !scrubbing && !seek->dragging()) {
    seek->value = std::clamp(now / d * 1000, 0.0, 1000.0);
    seek->update();
  }
  QString text = clock(now) + " / " + clock(d);
  if (text != timeL->fullText()) timeL->setFullText(text);
  QString title = std::isfinite(now) && now > 0.5 ? "Play on air from " + clock(now) : QString("Play on air");
  if (onAir->title != title) {
    onAir->title = title;
    onAir->update();
  }
  QString icon = playing() ? "pause" : "play";
  if (pp->icon != icon) {
    pp->icon = icon;
    pp->update();
  }
  layoutChildren();
}

void VideoPreview::layoutChildren() {
  double W = bounds().width(), S = W * 9 / 16;
  place(stage, {0, 0, W, S});
  double tagW = std::ceil(QFontMetricsF(pvTag->font).horizontalAdvance(pvTag->text)) + 18;
  place(pvTag, {10, S - 30, tagW, 20});
  place(name, {0, S + 12, W, 20});
  double tw = std::ceil(QFontMetricsF(timeL->font()).horizontalAdvance(timeL->fullText())) + 2;
  place(timeL, {W - tw, S + 47, tw, 16});
  place(seek, {0, S + 44, std::max(0.0, W - tw - 12), 22});
  double x = (W - 192) / 2;
  for (size_t i = 0; i < btns.size(); ++i) {
    double side = i == 2 ? 48 : 36;
    btns[i]->radius = side / 2;
    btns[i]->padX = 0;
    place(btns[i], {x, S + 100 - side / 2, side, side});
    x += side + 12;
  }
  double w1 = onAir->sizeHint().width(), w2 = start->sizeHint().width();
  double bx = (W - w1 - 10 - w2) / 2;
  place(onAir, {bx, S + 136, w1, 32});
  place(start, {bx + w1 + 10, S + 136, w2, 32});
}
