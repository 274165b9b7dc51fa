#include "Output/Slate/SlateVideo.h"

#include <cmath>
#include <filesystem>

extern "C" {
#include <libswscale/swscale.h>
}

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Platform/Media/AvPtr.h"
#include "Platform/Media/MediaDecoder.h"

namespace {
constexpr size_t kRingFrames = 48000 * 4;  // four seconds of sound ahead at most
constexpr size_t kMaxAhead = 7;
constexpr size_t kAheadFrames = 48000;  // sound kept decoded ahead

void say(const std::string& line) {
  Dispatch::main([line] { Log::line(line); });
}
}  // namespace

struct SlateVideo::Decoding {
  std::unique_ptr<MediaDecoder> media;  // pictures
  std::unique_ptr<MediaDecoder> sound;  // its own reader, so the sound runs ahead of the pictures
  double duration = 0;
  double base = 0;          // duration × finished passes
  long long loopFrames = 0;  // the sound loop's length in frames
  long long soundPass = 0;   // sound frames written in this pass
  Av::Sws sws;
  int swsW = 0, swsH = 0, swsFmt = -1;
};

std::shared_ptr<SlateVideo> SlateVideo::make(const std::string& path, int w, int h) {
  std::shared_ptr<SlateVideo> v(new SlateVideo(path, w, h));
  std::weak_ptr<SlateVideo> weak = v;
  v->q_->async([weak] {
    if (auto self = weak.lock()) self->prepare();
  });
  return v;
}

SlateVideo::SlateVideo(std::string p, int w, int h)
    : path(std::move(p)), W(w), H(h), dec_(std::make_unique<Decoding>()), q_(std::make_unique<SerialQueue>("slate.video")),
      ring_(kRingFrames) {}

SlateVideo::~SlateVideo() { q_.reset(); }

bool SlateVideo::settle(double seconds) { return q_->drain(seconds); }

void SlateVideo::prepare() {
  std::string error;
  auto media = MediaDecoder::open(path, {.video = true, .sound = false, .tryHardware = false}, &error);
  double duration = media ? media->info().duration : 0;
  if (!media || !media->decodesVideo() || !std::isfinite(duration) || duration <= 0.05) {
    failed = true;
    say("slate: the slate video cannot be read (" + (error.empty() ? std::string("no picture in the file") : error) +
        "): using the image or message");
    return;
  }
  dec_->duration = duration;
  dec_->loopFrames = std::llround(duration * AudioChunk::rate);
  if (media->info().hasSound) dec_->sound = MediaDecoder::open(path, {.video = false, .sound = true, .tryHardware = false}, nullptr);
  hasSound = dec_->sound && dec_->sound->decodesSound();
  dec_->media = std::move(media);
  char line[256];
  std::snprintf(line, sizeof line, "slate: video %s %.1f s, %s sound", std::filesystem::path(path).filename().c_str(), duration,
                hasSound ? "with" : "no");
  say(line);
  fill();
  fillSound();
}

void SlateVideo::fillSound() {
  Decoding& d = *dec_;
  soundQueued_ = false;
  if (!hasSound || failed) return;
  // Keeps about a second decoded ahead; a pass whose sound ended is padded with silence.
  for (int steps = 0; steps < 256 && buffered() < kAheadFrames; ++steps) {
    ring_.payOwed();
    if (ring_.owed() > 0) return;
    if (d.soundPass >= d.loopFrames) {
      d.soundPass = 0;
      if (!d.sound->seek(0)) break;
      continue;
    }
    auto r = d.sound->next();
    if (r == MediaDecoder::Got::Sound) {
      push(d.sound->sound());
    } else if (r == MediaDecoder::Got::End) {
      ring_.owe(std::max<long long>(0, d.loopFrames - d.soundPass));
      d.soundPass = 0;
      if (!d.sound->seek(0)) break;
    } else if (r == MediaDecoder::Got::Failed) {
      hasSound = false;  // the sound track is dropped for good
      return;
    }
  }
}

size_t SlateVideo::buffered() const { return ring_.buffered(); }

void SlateVideo::push(const std::vector<float>& samples) {
  Decoding& d = *dec_;
  // A sound longer than the picture is cut at the loop's end.
  size_t frames = size_t(std::min<long long>((long long)(samples.size() / 2), std::max<long long>(0, d.loopFrames - d.soundPass)));
  d.soundPass += (long long)ring_.push(samples.data(), frames);
}

void SlateVideo::fill() {
  Decoding& d = *dec_;
  std::vector<Ahead> got;
  bool restarted = false;
  while (got.size() < 4 && !failed) {
    auto r = d.media->next();
    if (r == MediaDecoder::Got::Failed) {
      failed = true;
      say("slate: the slate video stopped decoding: using the image or message");
      break;
    }
    if (r == MediaDecoder::Got::Sound) continue;
    if (r == MediaDecoder::Got::End) {
      if (restarted) break;
      restarted = true;
      d.base += d.duration;
      loops += 1;
      if (!d.media->seek(0)) {
        failed = true;
        break;
      }
      continue;
    }
    FramePtr pic = d.media->convert();
    if (!pic || pic->width < 1 || pic->height < 1) continue;
    // Fitted whole into W × H, centred, black around it.
    double s = std::min(double(W) / pic->width, double(H) / pic->height);
    int fw = std::max(2, int(pic->width * s) & ~1), fh = std::max(2, int(pic->height * s) & ~1);
    int fmt = pic->format == CpuFrame::Format::BGRA ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P;
    if (!d.sws || d.swsW != pic->width || d.swsH != pic->height || d.swsFmt != fmt) {
      d.sws.reset(sws_getContext(pic->width, pic->height, AVPixelFormat(fmt), fw, fh, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
      d.swsW = pic->width, d.swsH = pic->height, d.swsFmt = fmt;
    }
    if (!d.sws) continue;
    auto out = std::make_shared<CpuFrame>();
    out->format = CpuFrame::Format::BGRA;
    out->width = W;
    out->height = H;
    out->strides[0] = W * 4;
    out->planes[0].assign(size_t(W) * H * 4, 0);
    for (size_t i = 3; i < out->planes[0].size(); i += 4) out->planes[0][i] = 255;
    const uint8_t* src[4] = {pic->planes[0].data(), pic->planes[1].data(), pic->planes[2].data(), nullptr};
    int srcStride[4] = {pic->strides[0], pic->strides[1], pic->strides[2], 0};
    uint8_t* dst[4] = {out->planes[0].data() + (size_t((H - fh) / 2) * W + size_t((W - fw) / 2)) * 4, nullptr, nullptr, nullptr};
    int dstStride[4] = {W * 4, 0, 0, 0};
    sws_scale(d.sws.get(), src, srcStride, 0, pic->height, dst, dstStride);
    got.push_back({d.base + d.media->picturePts(), out});
  }
  std::lock_guard<std::mutex> g(lock_);
  for (auto& a : got) ahead_.push_back(std::move(a));
  if (!got.empty()) ready = true;
  filling_ = false;
}

TexturePtr SlateVideo::frame(double now) {
  std::shared_ptr<CpuFrame> show;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!ready || failed) return nullptr;
    if (!t0_) t0_ = now - (ahead_.empty() ? 0 : ahead_.front().t);
    double m = now - *t0_;
    double shownT = 0;
    while (!ahead_.empty() && ahead_.front().t <= m + 0.004) {
      show = ahead_.front().pic;
      shownT = ahead_.front().t;
      ahead_.pop_front();
    }
    // Fallen behind: the time line goes on from this picture instead of rushing.
    if (show && m - shownT > 0.5) t0_ = now - shownT;
    if (hasSound && !soundQueued_ && buffered() < kAheadFrames / 2) {
      soundQueued_ = true;
      std::weak_ptr<SlateVideo> weak = weak_from_this();
      q_->async([weak] {
        if (auto self = weak.lock()) self->fillSound();
      });
    }
    if (!filling_ && ahead_.size() <= 3 && ahead_.size() < kMaxAhead) {
      filling_ = true;
      std::weak_ptr<SlateVideo> weak = weak_from_this();
      q_->async([weak] {
        if (auto self = weak.lock()) self->fill();
      });
    }
  }
  if (show)
    if (TexturePtr t = uploader_.upload(*show)) {
      current_ = t;
      framesShown += 1;
    }
  return current_;
}

std::optional<AudioChunk> SlateVideo::audio(int frames, double pts, float gain) {
  if (!hasSound || failed || frames < 1) return std::nullopt;
  auto data = std::make_shared<std::vector<float>>(size_t(frames) * 2);
  ring_.pull(data->data(), size_t(frames), gain);
  AudioChunk c;
  c.data = data;
  c.frames = frames;
  c.pts = pts;
  return c;
}
