#include "Studio/Stinger/StingerPreview.h"

#include <QPainter>
#include <QPainterPath>

#include "Kit/Theme.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaDecoder.h"
#include "Platform/Media/MediaPlayer.h"
#include "Studio/Stinger/StingerStill.h"

namespace {
const Token& black() {
  static const Token t{QColor(0, 0, 0), QColor(0, 0, 0)};
  return t;
}
}  // namespace

StingerPreview::StingerPreview(QWidget* parent) : FlatView(black(), 12, parent) {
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
    picture_ = img;
    update();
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
    picture_ = QImage();
    update();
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
  picture_ = StingerStill::image(*f);
  update();
}

void StingerPreview::paint(QPainter& p) {
  FlatView::paint(p);
  if (picture_.isNull()) return;
  QRectF area = bounds();
  QSizeF fit = QSizeF(picture_.size()).scaled(area.size(), Qt::KeepAspectRatio);
  QRectF dst(area.center().x() - fit.width() / 2, area.center().y() - fit.height() / 2, fit.width(), fit.height());
  p.save();
  p.setClipPath(roundedPath(area, radius()));
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(dst, picture_);
  p.restore();
}
