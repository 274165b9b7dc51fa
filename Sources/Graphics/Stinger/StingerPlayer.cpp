#include "Graphics/Stinger/StingerPlayer.h"

#include <QDir>
#include <cmath>

#include "Audio/AudioChannel.h"
#include "Audio/AudioEngine.h"
#include "Audio/AudioFeedPort.h"
#include "Audio/ChannelCore.h"
#include "Helpers/Dictionary.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaDecoder.h"
#include "Platform/Media/MediaPlayer.h"

namespace {
std::string expandHome(const std::string& path) {
  if (path == "~" || path.rfind("~/", 0) == 0) return QDir::homePath().toStdString() + path.substr(1);
  return path;
}
}  // namespace

StingerPlayer::StingerPlayer() = default;

StingerPlayer::~StingerPlayer() { alive_.reset(); }

void StingerPlayer::changed() {
  if (onChange) onChange();
}

std::optional<double> StingerPlayer::durationMs() const {
  double d = player_ ? player_->duration() : 0;
  if (!std::isfinite(d) || d <= 0) return std::nullopt;
  return std::max(d * 1000, 1.0);
}

void StingerPlayer::load(const std::optional<json>& record) {
  std::string path;
  if (record) {
    path = Dictionary::str(*record, "path");
    auto cut = record->find("cutMs");
    if (cut == record->end() || cut->is_null()) cutMs_.reset();
    else {
      double v = Dictionary::num(*record, "cutMs", 0);
      cutMs_ = std::isfinite(v) ? std::optional<double>(v) : std::nullopt;  // not finite: automatic
    }
    name_ = Dictionary::str(*record, "name", "Stinger");
  } else {
    cutMs_.reset();
    name_.clear();
  }
  if (path == path_) return;
  stop();
  path_ = path;
  ready_ = false;
  error_.clear();
  player_.reset();
  uploader_.reset();
  texture_.reset();
  auto& mixer = AudioEngine::shared();
  mixer.removePlayerChannel(kChannel);
  channel_.reset();
  if (path.empty()) return changed();
  std::shared_ptr<SoundSink> sink;
  if (auto channel = mixer.addPlayerChannel(kChannel, "Stinger", 1.0, "", false)) {
    channel_ = channel;
    sink = std::make_shared<AudioFeedPort>(channel->core->feed);
  }
  MediaPlayer::Options o;
  o.keepAlpha = true;
  std::string file = expandHome(path);
  if (auto seq = MediaDecoder::sequenceOf(file)) o.sequence = seq->pattern, o.sequenceStart = seq->start;
  player_ = std::make_unique<MediaPlayer>(file, o, sink);
  uploader_ = std::make_unique<FrameUploader>();
  MediaPlayer* p = player_.get();
  std::weak_ptr<bool> alive = alive_;
  player_->setOnOpen([this, p, alive] {
    if (alive.expired() || player_.get() != p) return;
    ready_ = p->state() == MediaPlayer::State::Ready;
    if (p->state() == MediaPlayer::State::Failed) error_ = "This video cannot play";
    changed();
  });
  player_->setOnEnd([this, p, alive] {
    if (!alive.expired() && player_.get() == p) ended_ = true;
  });
}

bool StingerPlayer::start() {
  if (!ready_ || !player_) return false;
  ended_ = false;
  playing_ = true;
  t0_ = HostTime::now();
  texture_.reset();
  seeking_ = true;
  long run = ++runId_;
  MediaPlayer* p = player_.get();
  std::weak_ptr<bool> alive = alive_;
  player_->seek(0, [this, p, alive, run](bool) {
    if (alive.expired() || player_.get() != p || runId_ != run) return;
    seeking_ = false;
    ended_ = false;
  });
  if (auto channel = channel_.lock()) channel->core->feed->flushRequest.store(true);
  player_->play();
  return true;
}

void StingerPlayer::stop() {
  if (player_) player_->pause();
  playing_ = false;
  seeking_ = false;
  ++runId_;
  texture_.reset();
}

double StingerPlayer::positionMs() const { return player_ ? player_->time(HostTime::now()) * 1000 : 0; }

double StingerPlayer::cutPointMs() const {
  if (cutMs_ && *cutMs_ >= 0) return std::min(*cutMs_, D());
  return durationMs() ? *durationMs() / 2 : 500;
}

bool StingerPlayer::finished() const {
  if (!playing_) return false;
  if (!seeking_ && (ended_ || positionMs() >= D() - 30)) return true;
  double limit = durationMs() ? *durationMs() + 2000 : 3000;
  return (HostTime::now() - t0_) * 1000 > limit;
}

void StingerPlayer::update(double host) {
  if (!playing_ || seeking_ || !player_ || !uploader_) return;
  FramePtr frame = player_->frameFor(player_->time(host));
  if (!frame) return;
  if (TexturePtr tex = uploader_->upload(*frame)) {
    texture_ = tex;
    straight_ = frame->straight;
  }
}
