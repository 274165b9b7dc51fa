// The frame path of the output: the engine hook that makes program frames when they are due,
// their conversion on the GPU and hand-over to the encoder, the clock that ticks the engine
// when the display link is late, and the fan-out of encoded video and program audio to every
// consumer on the mux queue.
#include <cmath>

#include "Engine/Engine.h"
#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/ProgramConverter.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/FFmpegFeed.h"
#include "Output/Output.h"
#include "Output/Ndi/NDIOutput.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Media/FrameGrid.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {
constexpr double lateReset = 1.0;
constexpr int catchUpLimit = 4;
constexpr int encoderLimit = 7;
constexpr double catchUpRetry = 0.004;
}  // namespace

void Output::hook() {
  if (hooked_) return;
  Engine* engine = Engine::shared();
  if (!engine) return;
  hooked_ = true;
  engine->onProgramFrame.push_back([this, alive = std::weak_ptr<bool>(alive_)](CommandBuffer& cb, GpuTexture& program) {
    if (alive.lock()) programFrame(Clock::shared().now(), &cb, &program);
  });
}

void Output::tickEngine() {
  Engine* engine = Engine::shared();
  if (!engine) return;
  tickFromClock_ = true;
  engine->tick(Clock::shared().now());
  tickFromClock_ = false;
}

void Output::startClock() {
  hook();
  clock_.once(0, [this] { clockStep(); });
}

// Display-link ticks normally make the frames; this clock ticks the engine itself when the link
// is late (a hidden window, a slow screen), and paces frames alone when there is no engine.
void Output::clockStep() {
  if (!running) return;
  double now = Clock::shared().now();
  if (!hooked_) {
    programFrame(now);
    clock_.once(std::max(nextDue_ - dueSlack - Clock::shared().now(), 0.001), [this] { clockStep(); });
    return;
  }
  const double period = 1.0 / fps;
  bool linkLate = now - lastLinkTick_ > 1.5 * period;
  bool tick = linkLate ? nextDue_ <= now + dueSlack : now - lastTick_ >= 1.2 * period - 0.0005;
  if (tick) {
    tickEngine();
    now = Clock::shared().now();
  }
  double wake = linkLate ? nextDue_ : lastTick_ + 1.2 * period;
  clock_.once(std::max(wake - now, tick ? 0.004 : 0.001), [this] { clockStep(); });
}

void Output::catchUp(double after) {
  if (catchUpQueued_) return;
  catchUpQueued_ = true;
  catchUp_.once(after, [this] {
    catchUpQueued_ = false;
    if (!running || !hooked_) return;
    double now = Clock::shared().now();
    if (nextDue_ > now + dueSlack) return;
    auto enc = encoder();
    if (enc && inGPU_.load() + enc->inFlight() > catchUpLimit - 1) return catchUp(catchUpRetry);
    tickEngine();
  });
}

void Output::programFrame(double now, CommandBuffer* cb, GpuTexture* program) {
  lastTick_ = now;
  if (!tickFromClock_) lastLinkTick_ = now;
  if (!running) return;
  if (nextDue_ > now + dueSlack) return;
  const double period = 1.0 / fps;
  double due = nextDue_;
  if (now - due > lateReset) {
    framesSkipped += int64_t((now - due) / period);
    due = FrameGrid::last(now);  // the grid starts again where media that plays is aligned
  }
  auto enc = encoder();
  if (enc && now - due > period && inGPU_.load() + enc->inFlight() >= catchUpLimit) {
    catchUp(catchUpRetry);  // this frame stays due
    return;
  }
  nextDue_ = due + period;
  FrameGrid::due() = nextDue_;
  if (now >= nextDue_) catchUp(0);
  if (program && !converter_) {
    converter_ = ProgramConverter::make();
    if (!converter_) return;
  }
  if (program && cb && ndi->active()) ndi->frame(*program, *converter_, *cb);
  if (!enc || !enc->hasSession()) return;
  bool idle = relays_->empty() && !relays_->hasFeeds() && !recorder_->armed();
  if (idle) {
    encodeIdle_ = true;
    return;
  }
  if (encodeIdle_) {
    encodeIdle_ = false;
    enc->forceKey = true;  // the first frame after an idle stretch is a key frame
  }
  if (enc->inFlight() >= encoderLimit) {
    if (now - due > period) {
      nextDue_ = due;  // the same due time is tried again at once
      FrameGrid::due() = nextDue_;
      catchUp(0);
    } else {
      ++framesSkipped;
    }
    return;
  }
  auto frame = pool_->get(enc->width, enc->height);
  if (!frame) {
    ++framesSkipped;
    return;
  }
  if (program && cb) {
    TexturePtr replaced;
    if (frameOverride) {
      frameDue = due;
      replaced = frameOverride(*program);
      frameDue.reset();
    }
    if (!replaced && captureFrame) replaced = captureFrame();
    return convertProgram(replaced ? *replaced : *program, *cb, enc, frame, due, replaced);
  }
  paintPattern(enc, frame, due);
}

// The program picture is converted inside the engine's own command buffer; the encoder gets it
// when the GPU is done, stamped with its due time so tick jitter never reaches the stream.
void Output::convertProgram(GpuTexture& program, CommandBuffer& cb, std::shared_ptr<VideoEncoder> enc,
                            std::shared_ptr<AVFrame> frame, double due, TexturePtr keep) {
  bool raw = recorder_->wantsRaw();
  const Converted last = converted_;
  converted_ = {};
  // Nothing drew into the program since the last conversion, and no conversion is still on the
  // GPU (a frame encoded now would pass it): the last frame is the same picture.
  Engine* engine = Engine::shared();
  bool full = engine && engine->comp->fullRenders;  // the check that the shortcuts change nothing
  if (!keep && !full && inGPU_.load() == 0 && last.frame && last.program == &program && last.version == program.version() &&
      last.frame->width == frame->width && last.frame->height == frame->height) {
    converted_ = last;
    ++framesSent;
    encodeAndRecord(enc, last.frame, due, raw);
    return;
  }
  ++inGPU_;
  const GpuTexture* source = keep ? nullptr : &program;
  uint64_t version = program.version();
  // `keep` holds a replacement picture until the GPU has read it.
  bool queued = converter_->nv12(program, frame, cb, [this, enc, frame, due, raw, keep, source, version,
                                                       alive = std::weak_ptr<bool>(alive_)](bool ok) {
    if (!alive.lock()) return;
    --inGPU_;
    if (!ok) {
      ++framesSkipped;
      return;
    }
    if (source) converted_ = {source, version, frame};
    encodeAndRecord(enc, frame, due, raw);
  });
  if (!queued) {
    --inGPU_;
    ++framesSkipped;
    return;
  }
  ++framesSent;
}

// Without an engine there is no program picture: the test pattern goes out instead.
void Output::paintPattern(std::shared_ptr<VideoEncoder> enc, std::shared_ptr<AVFrame> frame, double due) {
  ++inGPU_;
  int64_t n = framesSent++;
  auto painter = paint;
  bool raw = recorder_->wantsRaw();
  convert_->async([this, enc, frame, due, n, raw, painter, alive = std::weak_ptr<bool>(alive_)] {
    if (painter) painter(frame.get(), n);
    if (!alive.lock()) return;
    --inGPU_;
    encodeAndRecord(enc, frame, due, raw);
  });
}

// The same picture goes to the encoder and, when the recording encodes pictures of its own, to
// the recorder on the mux queue; neither changes it.
void Output::encodeAndRecord(const std::shared_ptr<VideoEncoder>& enc, const std::shared_ptr<AVFrame>& frame, double due, bool raw) {
  enc->encode(frame, due);
  if (raw) mux_->async([this, frame, due, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) recorder_->raw(frame, due);
    });
}

void Output::fanOut(const EncodedFrame& frame) {
  {
    std::lock_guard<std::mutex> hold(statLock);
    encBytes += int64_t(frame.size());
    encFrames += 1;
  }
  for (auto& feed : relays_->feedsCopy()) feed->video(frame);
  recorder_->video(frame);
}

void Output::setAudioOverride(AudioOverride fn) {
  auto next = fn ? std::make_shared<const AudioOverride>(std::move(fn)) : nullptr;
  std::lock_guard<std::mutex> hold(overrideLock_);
  audioOverride_ = std::move(next);
}

void Output::setCaptureAudio(AudioOverride fn) {
  auto next = fn ? std::make_shared<const AudioOverride>(std::move(fn)) : nullptr;
  std::lock_guard<std::mutex> hold(overrideLock_);
  captureAudio_ = std::move(next);
}

void Output::programAudio(const AudioChunk& received) {
  std::shared_ptr<const AudioOverride> override, capture;
  {
    std::lock_guard<std::mutex> hold(overrideLock_);
    override = audioOverride_;
    capture = captureAudio_;
  }
  std::optional<AudioChunk> replaced;
  if (override) replaced = (*override)(received);
  if (!replaced && capture) replaced = (*capture)(received);
  const AudioChunk& chunk = replaced ? *replaced : received;
  ndi->audio(chunk);
  auto feeds = relays_->feedsCopy();
  mux_->async([this, chunk, feeds, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.lock()) return;
    for (auto& feed : feeds) feed->audio(chunk.mix(feed->mix.load()));
    recorder_->audio(chunk.mix(recorder_->mix.load()));
  });
}
