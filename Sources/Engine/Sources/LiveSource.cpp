#include "Engine/Sources/LiveSource.h"

#include <atomic>

#include "Engine/Sources/Latency.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Media/HostTime.h"

namespace {
// At most one arrival waits on the main queue for all live sources together. Cameras push
// faster than a slow tick can run; one hop per frame would grow the queue without bound, and
// the main loop, never reaching the end of it, would no longer see a quit or a signal.
std::atomic<bool> arrivalQueued{false};
}  // namespace

LiveSource::LiveSource(Source s) : spec(std::move(s)) {}

std::function<void()>& LiveSource::frameArrived() {
  static std::function<void()> fn;
  return fn;
}

void LiveSource::push(FramePtr frame, double pts) {
  FramePtr replaced;  // released outside the lock
  {
    std::lock_guard<std::mutex> g(lock_);
    replaced = std::move(pending_);
    pending_ = std::move(frame);
    pendingPTS_ = pts;
    framesReceived_ += 1;
  }
  if (pts > 0) Latency::shared().add("arrive", HostTime::now() - pts);
  Latency::shared().count(spec.name);
  if (pts > 0 && !arrivalQueued.exchange(true)) {
    Dispatch::main([] {
      arrivalQueued.store(false);
      if (auto& fn = frameArrived()) fn();
    });
  }
}

void LiveSource::update(double) {
  FramePtr frame;
  double pts;
  {
    std::lock_guard<std::mutex> g(lock_);
    frame = std::move(pending_);
    pts = pendingPTS_;
  }
  if (!frame) return;
  if (pts > 0) {
    shownPTS_ = pts;
    Latency::shared().add("compose", HostTime::now() - pts);
    Latency::shared().lastCamPTS.store(pts);
  }
  if (TexturePtr t = upload(*frame)) texture_ = std::move(t);
}

TexturePtr LiveSource::upload(const CpuFrame& frame) { return uploader_.upload(frame); }

int64_t LiveSource::framesReceived() const {
  std::lock_guard<std::mutex> g(lock_);
  return framesReceived_;
}

double LiveSource::pendingPTS() const {
  std::lock_guard<std::mutex> g(lock_);
  return pendingPTS_;
}
