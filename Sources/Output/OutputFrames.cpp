// The frame path of the output: the clock that makes frames due, the decision for each due
// frame, the hand-over to conversion and the encoder, and the fan-out of encoded video and
// program audio to every consumer on the mux queue.
#include <cmath>

#include "Output/Encode/FramePool.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/FFmpegFeed.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {
constexpr double lateReset = 1.0;
constexpr int catchUpLimit = 4;
constexpr int encoderLimit = 7;
}  // namespace

void Output::startClock() {
  clock_.once(0, [this] { clockStep(); });
}

// The output keeps its own pace: one event at each due time. Frames are stamped with their due
// time, so timer jitter never reaches the stream's timeline.
void Output::clockStep() {
  if (!running) return;
  double now = Clock::shared().now();
  programFrame(now);
  double wake = nextDue_ - dueSlack;
  clock_.once(std::max(wake - Clock::shared().now(), 0.001), [this] { clockStep(); });
}

void Output::programFrame(double now) {
  lastTick_ = now;
  if (!running) return;
  if (nextDue_ > now + dueSlack) return;
  const double period = 1.0 / fps;
  double due = nextDue_;
  if (now - due > lateReset) {
    framesSkipped += int64_t((now - due) / period);
    due = now;
  }
  auto enc = encoder();
  if (enc && now - due > period && inGPU_.load() + enc->inFlight() >= catchUpLimit) return;  // stays due
  nextDue_ = due + period;
  if (!enc || !enc->hasSession()) return;
  bool idle = relays_->empty() && relays_->feedsCopy().empty() && !recorder_->armed();
  if (idle) {
    encodeIdle_ = true;
    return;
  }
  if (encodeIdle_) {
    encodeIdle_ = false;
    enc->forceKey = true;  // the first frame after an idle stretch is a key frame
  }
  if (enc->inFlight() >= encoderLimit) {
    if (now - due > period) nextDue_ = due;  // tried again at once with the same due time
    else ++framesSkipped;
    return;
  }
  auto [w, h] = std::make_pair(enc->width, enc->height);
  auto frame = pool_->get(w, h);
  if (!frame) {
    ++framesSkipped;
    return;
  }
  ++inGPU_;
  int64_t n = framesSent++;
  auto painter = paint;
  convert_->async([this, enc, frame, due, n, painter, alive = std::weak_ptr<bool>(alive_)] {
    if (painter) painter(frame.get(), n);
    if (!alive.lock()) return;
    --inGPU_;
    enc->encode(frame, due);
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

void Output::programAudio(const AudioChunk& chunk) {
  auto feeds = relays_->feedsCopy();
  mux_->async([this, chunk, feeds, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.lock()) return;
    for (auto& feed : feeds) feed->audio(chunk.mix(feed->mix.load()));
    recorder_->audio(chunk.mix(recorder_->mix.load()));
  });
}
