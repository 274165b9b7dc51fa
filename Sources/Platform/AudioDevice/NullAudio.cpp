#include "Platform/AudioDevice/NullAudio.h"

#include <cerrno>
#include <ctime>
#include <vector>

namespace {
double monotonic() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

class NullOutput : public AudioOutput {
 public:
  explicit NullOutput(AudioRender render) : render_(std::move(render)), thread_([this] { run(); }) {}
  ~NullOutput() override { stop(); }
  void stop() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  double latency() const override { return double(NullAudioBackend::kPeriod) / 48000.0; }
  std::string device() const override { return NullAudioBackend::kUid; }

 private:
  void run() {
    std::vector<float> l(NullAudioBackend::kPeriod), r(NullAudioBackend::kPeriod);
    const double period = double(NullAudioBackend::kPeriod) / 48000.0;
    double next = monotonic();
    int64_t slices = 0;
    double origin = next;
    while (running_) {
      if (!NullAudioBackend::stalled().load(std::memory_order_relaxed)) {
        render_(l.data(), r.data(), NullAudioBackend::kPeriod, next);
      }
      ++slices;
      next = origin + double(slices) * period;
      double now = monotonic();
      if (now - next > 0.5) {  // far behind (the process was stopped): start afresh, no burst
        origin = now;
        slices = 0;
        next = now;
      }
      timespec at{time_t(next), long((next - double(time_t(next))) * 1e9)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
      }
    }
  }

  AudioRender render_;
  std::atomic<bool> running_{true};
  std::thread thread_;
};
}  // namespace

std::atomic<bool>& NullAudioBackend::stalled() {
  static std::atomic<bool> value{false};
  return value;
}

std::vector<AudioDevice> NullAudioBackend::devices() {
  AudioDevice d;
  d.id = 1;
  d.uid = kUid;
  d.name = "No sound output";
  d.output = true;
  return {d};
}

std::unique_ptr<AudioOutput> NullAudioBackend::open(const std::string& uid, AudioRender render, std::string& error) {
  if (!uid.empty() && uid != kUid) {
    error = "no such device";
    return nullptr;
  }
  return std::make_unique<NullOutput>(std::move(render));
}
