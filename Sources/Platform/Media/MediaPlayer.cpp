#include "Platform/Media/MediaPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Media/FrameGrid.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaDecoder.h"

namespace {
constexpr double kRate = 48000.0;
constexpr int kPadChunk = 1024;
constexpr size_t kMaxPictures = 16;  // hard limit while the sound queue starves
constexpr double kLate = 0.1;        // sound this far behind the clock is dropped, not played
}  // namespace

MediaPlayer::MediaPlayer(std::string path, Options options, std::shared_ptr<SoundSink> sink)
    : core_(std::make_shared<Core>()) {
  core_->path = std::move(path);
  core_->options = options;
  core_->sink = std::move(sink);
  decoder_ = std::thread([this] { decodeLoop(); });
  pump_ = std::thread([this] { pumpLoop(); });
}

MediaPlayer::~MediaPlayer() {
  core_->stop.store(true);
  {
    std::lock_guard<std::mutex> g(core_->m);
  }
  core_->cv.notify_all();
  {
    std::lock_guard<std::mutex> g(core_->pumpM);
  }
  core_->pumpCv.notify_all();
  decoder_.join();
  pump_.join();
}

std::string MediaPlayer::error() const {
  std::lock_guard<std::mutex> g(core_->m);
  return core_->error;
}

MediaInfo MediaPlayer::info() const {
  std::lock_guard<std::mutex> g(core_->m);
  return core_->info;
}

void MediaPlayer::play(double rate) {
  Core& c = *core_;
  double now = HostTime::now();
  if (c.clock.rate() == 0 && rate != 0) {
    // Starting: the picture at the play position meets the next line of the output's grid.
    double fps = info().fps;
    double m = c.clock.at(now);
    if (fps > 0) m = std::round(m * fps) / fps;
    c.clock.anchor(m, FrameGrid::next(now), rate);
  } else {
    c.clock.setRate(rate, now);
  }
  std::lock_guard<std::mutex> g(c.m);
  c.endPosted = false;
}

void MediaPlayer::playAt(double media, double host) {
  core_->clock.anchor(media, FrameGrid::next(host), 1.0);
  std::lock_guard<std::mutex> g(core_->m);
  core_->endPosted = false;
}

void MediaPlayer::pause() { core_->clock.setRate(0, HostTime::now()); }

void MediaPlayer::seek(double t, std::function<void(bool)> done, double tolerance) {
  Core& c = *core_;
  if (!std::isfinite(t) || t < 0) t = 0;
  if (!std::isfinite(tolerance) || tolerance < 0) tolerance = 0;
  uint64_t gen;
  {
    std::lock_guard<std::mutex> g(c.m);
    gen = ++c.seekGen;
    c.seekRequested = true;
    c.seekTarget = t;
    c.seekTolerance = tolerance;
    c.pictures.clear();
    c.sound.clear();
    c.soundFrames = 0;
    c.endPosted = false;
    c.seekPending.store(true);
    c.soundThrough.store(t);
    c.clock.anchor(t, HostTime::now(), c.clock.rate());
    c.clock.hold();
  }
  if (done) c.seekDone.emplace_back(gen, std::move(done));
  c.cv.notify_all();
}

FramePtr MediaPlayer::frameFor(double t) {
  Core& c = *core_;
  FramePtr out;
  bool freed = false;
  {
    std::lock_guard<std::mutex> g(c.m);
    // While playing, the picture nearest to `t`: ticks land a little before or after the frame
    // they make, and rounding keeps that wobble from showing a picture a frame late (or twice).
    // Standing still, the picture at or before `t` (a seek shows the frame at its target).
    double near = c.info.fps > 0 && c.clock.rate() != 0 ? 0.5 / c.info.fps : 0.002;
    while (c.pictures.size() >= 2 && c.pictures[1].frame->time <= t + near) {
      c.pictures.pop_front();
      freed = true;
    }
    if (!c.pictures.empty()) {
      const Picture& p = c.pictures.front();
      bool nothingShownYet = c.shownSerial < c.genFirstSerial;
      if (p.serial != c.shownSerial && (p.frame->time <= t + near || nothingShownYet)) {
        c.shownSerial = p.serial;
        out = p.frame;
      }
    }
  }
  if (freed) c.cv.notify_all();
  return out;
}

void MediaPlayer::nudge() {
  {
    std::lock_guard<std::mutex> g(core_->pumpM);
    core_->nudged = true;
  }
  core_->pumpCv.notify_all();
}

int64_t MediaPlayer::framesQueued() const {
  std::lock_guard<std::mutex> g(core_->m);
  return static_cast<int64_t>(core_->pictures.size());
}

double MediaPlayer::endTime() const {
  Core& c = *core_;
  double end = c.endAt.load();
  double d = c.duration.load();
  if (d <= 0) {
    std::lock_guard<std::mutex> g(c.m);
    if (c.decodedAll && c.pictures.size() <= 1 && c.sound.empty()) {
      double step = c.info.fps > 0 ? 1.0 / c.info.fps : 0;
      d = std::max(c.lastPicturePts + step, c.soundThrough.load());
    }
  }
  if (end > 0 && d > 0) return std::min(end, d);
  return end > 0 ? end : d;
}

void MediaPlayer::finishSeek(uint64_t gen) {
  Core& c = *core_;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (gen != c.seekGen || !c.seekPending.load()) return;
    c.seekPending.store(false);
    c.clock.release(FrameGrid::next(HostTime::now()));  // play goes on from a grid line
  }
  c.pumpCv.notify_all();
  std::weak_ptr<Core> weak = core_;
  Dispatch::main([weak, gen] {
    auto core = weak.lock();
    if (!core) return;
    auto calls = std::move(core->seekDone);
    core->seekDone.clear();
    for (auto& [g, fn] : calls) {
      if (g > gen) core->seekDone.emplace_back(g, std::move(fn));  // a later seek: still running
      else fn(g == gen);
    }
  });
}

void MediaPlayer::decodeLoop() {
  Core& c = *core_;
  MediaDecoder::Options o;
  o.video = c.options.video;
  o.sound = c.sink != nullptr;
  o.tryHardware = c.options.tryHardware;
  o.keepAlpha = c.options.keepAlpha;
  o.sequence = c.options.sequence;
  o.sequenceStart = c.options.sequenceStart;
  std::string err;
  auto dec = MediaDecoder::open(c.path, o, &err);
  {
    std::lock_guard<std::mutex> g(c.m);
    if (dec) c.info = dec->info();
    else c.error = err;
    c.soundEnded = !dec || !dec->decodesSound();
  }
  if (dec) c.duration.store(dec->info().duration);
  c.state.store(dec ? State::Ready : State::Failed);
  std::weak_ptr<Core> weak = core_;
  Dispatch::main([weak] {
    if (auto core = weak.lock(); core && core->onOpen) core->onOpen();
  });

  const bool video = dec && dec->decodesVideo();
  const bool sound = dec && dec->decodesSound();
  const size_t soundCap = static_cast<size_t>(c.options.soundAhead * kRate);
  auto room = [&] {
    bool soundStarved = sound && c.soundFrames < soundCap / 8;
    bool videoStarved = video && c.pictures.size() < 2;
    bool v = !video || c.pictures.size() < static_cast<size_t>(c.options.queueFrames) ||
             (soundStarved && c.pictures.size() < kMaxPictures);
    bool s = !sound || c.soundFrames < soundCap || (videoStarved && c.soundFrames < soundCap * 4);
    return v && s;
  };

  bool atEnd = !dec;
  bool skipping = false, soundSkipping = false;
  double target = 0, tolerance = 0;
  uint64_t gen = 0;
  auto pushPicture = [&](FramePtr f) {
    if (!f) return;
    std::lock_guard<std::mutex> g(c.m);
    if (gen != c.seekGen) return;  // a newer seek wants other pictures
    uint64_t serial = ++c.serial;
    c.lastPicturePts = f->time;
    c.pictures.push_back({std::move(f), serial});
  };

  for (;;) {
    {
      std::unique_lock<std::mutex> lk(c.m);
      c.cv.wait(lk, [&] { return c.stop.load() || c.seekRequested || (!atEnd && room()); });
      if (c.stop.load()) return;
      if (c.seekRequested) {
        c.seekRequested = false;
        target = c.seekTarget;
        tolerance = c.seekTolerance;
        gen = c.seekGen;
        c.decodedAll = false;
        c.soundEnded = !sound;
        c.genFirstSerial = c.serial + 1;
        lk.unlock();
        if (!dec) {
          finishSeek(gen);
          continue;
        }
        dec->seek(target);
        skipping = video;
        soundSkipping = sound;
        atEnd = false;
        continue;
      }
    }
    MediaDecoder::Got got = dec->next();
    if (sound && dec->soundFinished()) {
      std::lock_guard<std::mutex> g(c.m);
      if (gen == c.seekGen) c.soundEnded = true;
    }
    switch (got) {
      case MediaDecoder::Got::Picture: {
        if (skipping && tolerance > 0 && dec->picturePts() >= target - tolerance) {
          skipping = false;  // near enough for a coarse seek
          pushPicture(dec->convert());
          finishSeek(gen);
          break;
        }
        if (skipping && dec->picturePts() <= target + 0.001) {
          dec->keep();  // may still be the picture at the target
          break;
        }
        if (skipping) {
          skipping = false;
          pushPicture(dec->convertKept());
          pushPicture(dec->convert());
          finishSeek(gen);
        } else {
          pushPicture(dec->convert());
        }
        break;
      }
      case MediaDecoder::Got::Sound: {
        const std::vector<float>& s = dec->sound();
        size_t n = s.size() / 2, from = 0;
        double pts = dec->soundPts();
        if (soundSkipping) {
          double ahead = target - pts;
          if (ahead > 0) from = std::min(n, static_cast<size_t>(std::lround(ahead * kRate)));
          if (from >= n) break;
          pts += from / kRate;
          soundSkipping = false;
        }
        {
          std::lock_guard<std::mutex> g(c.m);
          if (gen != c.seekGen) break;
          c.sound.push_back({std::vector<float>(s.begin() + from * 2, s.end()), pts});
          c.soundFrames += n - from;
        }
        if (!video) finishSeek(gen);
        break;
      }
      case MediaDecoder::Got::End:
      case MediaDecoder::Got::Failed: {
        if (skipping) {
          skipping = false;
          pushPicture(dec->convertKept());
        }
        {
          std::lock_guard<std::mutex> g(c.m);
          c.decodedAll = true;
          c.soundEnded = true;
        }
        finishSeek(gen);
        atEnd = true;
        break;
      }
    }
  }
}

void MediaPlayer::pumpLoop() {
  Core& c = *core_;
  static const float silence[kPadChunk * 2] = {};
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(c.pumpM);
      c.pumpCv.wait_for(lk, std::chrono::milliseconds(5), [&] { return c.stop.load() || c.nudged; });
      c.nudged = false;
    }
    if (c.stop.load()) return;
    if (c.state.load() != State::Ready || c.clock.held() || c.clock.rate() == 0) continue;
    double host = HostTime::now();
    double m = c.clock.at(host);
    double end = endTime();
    if (end > 0 && m >= end) {
      bool post = false;
      {
        std::lock_guard<std::mutex> g(c.m);
        if (!c.seekRequested && !c.seekPending.load()) {
          c.clock.anchor(end, host, 0);  // the play stops where the file or its end point ends
          post = !c.endPosted;
          c.endPosted = true;
        }
      }
      if (post) {
        std::weak_ptr<Core> weak = core_;
        Dispatch::main([weak] {
          if (auto core = weak.lock(); core && core->onEnd) core->onEnd();
        });
      }
      continue;
    }
    if (!c.sink) continue;
    double ahead = c.sink->readAhead();
    double limit = m + c.options.soundLead + (ahead > 0 && ahead < 1 ? ahead : 0);
    if (end > 0) limit = std::min(limit, end);
    for (;;) {
      Chunk chunk;
      {
        std::lock_guard<std::mutex> g(c.m);
        if (c.sound.empty() || c.sound.front().pts >= limit) break;
        chunk = std::move(c.sound.front());
        c.sound.pop_front();
        c.soundFrames -= chunk.frames.size() / 2;
      }
      c.cv.notify_all();
      int n = static_cast<int>(chunk.frames.size() / 2);
      double chunkEnd = chunk.pts + n / kRate;
      if (chunkEnd < m - kLate) continue;  // decoding fell behind: skip, never play old sound
      // Sound that overlaps what already went out (silence laid over a gap) starts where it ended.
      double through = c.soundThrough.load();
      int skip = chunk.pts < through ? static_cast<int>(std::lround((through - chunk.pts) * kRate)) : 0;
      if (skip >= n) continue;
      double item = chunk.pts + skip / kRate;
      c.sink->write(chunk.frames.data() + skip * 2, n - skip, item, c.clock.hostAt(item));
      c.soundThrough.store(chunkEnd);
    }
    // A sound track shorter than the picture: keep the feed going with silence, one small
    // chunk at a time from a fixed buffer.
    // The track has ended (the file says where, or the decoder found its end).
    double through = c.soundThrough.load();
    bool padding;
    {
      std::lock_guard<std::mutex> g(c.m);
      bool past = c.info.soundEnd > 0 && through >= c.info.soundEnd - 0.01;
      padding = c.info.hasSound && c.sound.empty() && (c.soundEnded || past);
    }
    if (!padding) continue;
    if (through < m - kLate) through = m;
    while (through < limit) {
      int n = std::min(kPadChunk, std::max(1, static_cast<int>((limit - through) * kRate)));
      c.sink->write(silence, n, through, c.clock.hostAt(through));
      through += n / kRate;
    }
    c.soundThrough.store(through);
  }
}
