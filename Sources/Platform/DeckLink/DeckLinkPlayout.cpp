// The playout half of the bridge: program frames pushed one per output frame become the
// card's scheduled playback, numbered on the mode's own clock, prerolled three frames deep
// with matching silence, caught up when the caller falls behind, capped at six queued frames,
// with the sound trimmed or padded to stay with the pictures. Without scheduling (or with
// VL_SDI_SYNC set) each frame is shown at once.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "Platform/DeckLink/DeckLinkBridge.h"
#include "Platform/DeckLink/DeckLinkRuntime.h"

using namespace DeckLink;

namespace {
constexpr uint32_t kMaxQueued = 6;
constexpr uint32_t kMaxAudioQueued = 24000;  // 0.5 s at 48 kHz
constexpr int kReferenceAt = 100;
}  // namespace

struct VLDLOutput {
  Ref<Dl::Device> device;
  std::unique_ptr<OutIf> output;
  int32_t width = 0, height = 0;
  int32_t audioChannels = 0;
  std::mutex lock;
  std::atomic<int32_t> failedFrames{0};
  std::vector<int16_t> scratch;
  bool scheduled = true;
  bool started = false;
  int64_t frameDuration = 1001;
  int64_t timeScale = 30000;
  int64_t nextFrame = 0;
  std::atomic<int32_t> lateCount{0}, skipCount{0}, scheduledCount{0};
  double avOffset = 0, avReference = 0;
  int32_t avMeasurements = 0;
  int32_t avDirection = 0;

  int32_t frame(const uint8_t* data, int32_t rowBytes);
  uint32_t audio(const int16_t* samples, uint32_t n);
  uint32_t schedule(const int16_t* samples, uint32_t frames, uint32_t n);
};

int32_t VLDLOutput::frame(const uint8_t* data, int32_t rowBytes) {
  const int64_t row = int64_t(width) * 2;
  // Rows shorter than a picture row would be read past their end: the frame is refused.
  if (rowBytes < row) return 0;
  Dl::VideoFrame* raw = nullptr;
  if (output->CreateFrame(width, height, static_cast<int32_t>(row), &raw) != Dl::kOk || !raw) return 0;
  Ref<Dl::VideoFrame> f(raw);
  bool copied = withBytes(f.p, output->generation(), Dl::kWriteAccess, [&](void* bytes) {
    auto* dst = static_cast<uint8_t*>(bytes);
    for (int64_t y = 0; y < height; ++y) std::memcpy(dst + y * row, data + y * int64_t(rowBytes), static_cast<size_t>(row));
  });
  if (!copied) return 0;
  if (!scheduled) return output->Display(f.p) == Dl::kOk ? 1 : 0;
  if (started) {
    int64_t now = 0;
    if (output->StreamTime(timeScale, &now) == Dl::kOk && frameDuration * nextFrame < now + frameDuration) {
      nextFrame = now / frameDuration + 2;
      lateCount.fetch_add(1);
    }
    uint32_t queued = 0;
    if (output->Buffered(&queued) == Dl::kOk && queued >= kMaxQueued) {
      skipCount.fetch_add(1);
      return 1;
    }
  }
  if (output->Schedule(f.p, nextFrame * frameDuration, frameDuration, timeScale) != Dl::kOk) {
    // Before playback has started this is a card that cannot schedule: show frames at once.
    scheduled = started;
    if (!scheduled) return output->Display(f.p) == Dl::kOk ? 1 : 0;
    return 0;
  }
  nextFrame += 1;
  scheduledCount.fetch_add(1);
  if (!started && nextFrame >= 3) {
    if (audioChannels != 0) {
      output->FlushAudio();
      // Three frame durations of silence at 48 kHz ahead of the first sound.
      uint32_t silence = static_cast<uint32_t>(frameDuration * 144000 / timeScale);
      std::vector<int16_t> zeros(size_t(silence) * size_t(audioChannels), 0);
      uint32_t took = 0;
      output->ScheduleAudio(zeros.data(), silence, &took);
    }
    if (output->Start(timeScale) != Dl::kOk) {
      scheduled = false;
      return output->Display(f.p) == Dl::kOk ? 1 : 0;
    }
    started = true;
  }
  return 1;
}

uint32_t VLDLOutput::schedule(const int16_t* samples, uint32_t frames, uint32_t n) {
  uint32_t took = 0;
  if (output->ScheduleAudio(const_cast<int16_t*>(samples), frames, &took) != Dl::kOk) return 0;
  return took < frames ? took : n;
}

uint32_t VLDLOutput::audio(const int16_t* samples, uint32_t n) {
  const size_t c = static_cast<size_t>(audioChannels);
  if (!scheduled) {
    uint32_t written = 0;
    return output->WriteAudio(const_cast<int16_t*>(samples), n, &written) == Dl::kOk ? written : 0;
  }
  if (!started) return n;  // the preroll silence stands in for it
  uint32_t queued = 0;
  bool haveQueued = output->BufferedAudio(&queued) == Dl::kOk;
  if (haveQueued && queued > kMaxAudioQueued) return n;
  int64_t streamTime = 0;
  if (!haveQueued || output->StreamTime(timeScale, &streamTime) != Dl::kOk || timeScale <= 0) return schedule(samples, n, n);
  double lead = queued / 48000.0 - double(frameDuration * nextFrame - streamTime) / double(timeScale);
  if (avMeasurements == 0) {
    avOffset = lead;
    avMeasurements = 1;
  } else {
    avOffset += 0.05 * (lead - avOffset);
    if (++avMeasurements == kReferenceAt) avReference = avOffset;
  }
  if (avMeasurements <= kReferenceAt) return schedule(samples, n, n);
  double drift = avOffset - avReference;
  if (std::fabs(drift) > 0.1) {
    avDirection = 0;
    auto k = static_cast<int64_t>(std::round(std::clamp(drift, -0.25, 0.25) * 48000));
    if (k > 0) {  // sound ahead: drop from the front
      uint32_t m = static_cast<uint32_t>(std::min<int64_t>(k, n));
      avOffset -= m / 48000.0;
      if (m == n) return n;
      return schedule(samples + size_t(m) * c, n - m, n);
    }
    size_t pad = static_cast<size_t>(-k);  // sound behind: silence first
    scratch.assign(pad * c, 0);
    scratch.insert(scratch.end(), samples, samples + size_t(n) * c);
    avOffset += double(pad) / 48000.0;
    return schedule(scratch.data(), static_cast<uint32_t>(n + pad), n);
  }
  if (std::fabs(drift) > 0.02) avDirection = drift > 0 ? 1 : -1;
  else if (std::fabs(drift) < 0.005) avDirection = 0;
  if (avDirection == 0 || n < 4) return schedule(samples, n, n);
  // One frame less or more, at the middle of the block; every channel moves with it.
  const size_t mid = n / 2;
  scratch.assign(samples, samples + mid * c);
  if (avDirection < 0) scratch.insert(scratch.end(), samples + mid * c, samples + (mid + 1) * c);
  size_t from = avDirection > 0 ? mid + 1 : mid;
  scratch.insert(scratch.end(), samples + from * c, samples + size_t(n) * c);
  return schedule(scratch.data(), static_cast<uint32_t>(scratch.size() / c), n);
}

extern "C" {

VLDLOutput* vldl_out_open(int32_t index, int32_t mode, int32_t audioChannels, char* error, int32_t errorLength) {
  auto fail = [&](const char* why) -> VLDLOutput* {
    copyOut(why, error, errorLength);
    return nullptr;
  };
  Ref<Dl::Device> device = deviceAt(index);
  if (!device) return fail("No Blackmagic device found");
  std::unique_ptr<OutIf> output = outputOf(device.p);
  if (!output) return fail("This device cannot play out");
  int32_t w = 0, h = 0, scale = 0, duration = 0;
  bool found = false;
  for (int32_t i = 0, n = vldl_out_mode_count(index); i < n && !found; ++i) {
    int32_t code = 0;
    if (vldl_out_mode_info(index, i, &code, nullptr, 0, &w, &h, &scale, &duration, nullptr) && code == mode) found = true;
  }
  if (!found) return fail("This device has no such format");
  if (output->EnableVideoOutput(static_cast<uint32_t>(mode)) != Dl::kOk)
    return fail("The output would not open. Is another app using it?");
  auto* o = new VLDLOutput;
  o->device = std::move(device);
  o->output = std::move(output);
  o->width = w, o->height = h;
  if (scale > 0 && duration > 0) o->timeScale = scale, o->frameDuration = duration;
  if (std::getenv("VL_SDI_SYNC")) o->scheduled = false;
  if (audioChannels != 0 && o->output->EnableAudioOutput(static_cast<uint32_t>(audioChannels)) == Dl::kOk)
    o->audioChannels = audioChannels;
  return o;
}

int32_t vldl_out_frame(VLDLOutput* o, const void* uyvy, int32_t rowBytes) {
  if (!o || !uyvy) return 0;
  std::lock_guard<std::mutex> g(o->lock);
  if (!o->output) return 0;
  int32_t r = o->frame(static_cast<const uint8_t*>(uyvy), rowBytes);
  if (r == 0) o->failedFrames.fetch_add(1);
  return r;
}

uint32_t vldl_out_audio(VLDLOutput* o, const int16_t* samples, uint32_t frameCount) {
  if (!o || !samples || frameCount == 0) return 0;
  std::lock_guard<std::mutex> g(o->lock);
  if (!o->output || o->audioChannels == 0) return 0;
  return o->audio(samples, frameCount);
}

int32_t vldl_out_failed_frames(VLDLOutput* o) { return o ? o->failedFrames.load() : 0; }

void vldl_out_stats(VLDLOutput* o, uint32_t* scheduled, uint32_t* late, uint32_t* skipped, uint32_t* buffered,
                    int32_t* scheduledMode) {
  if (!o) return;
  std::lock_guard<std::mutex> g(o->lock);
  if (scheduled) *scheduled = static_cast<uint32_t>(o->scheduledCount.load());
  if (late) *late = static_cast<uint32_t>(o->lateCount.load());
  if (skipped) *skipped = static_cast<uint32_t>(o->skipCount.load());
  if (buffered) {
    uint32_t n = 0;
    if (o->started && o->output && o->output->Buffered(&n) != Dl::kOk) n = 0;
    *buffered = o->started ? n : 0;
  }
  if (scheduledMode) *scheduledMode = o->scheduled ? 1 : 0;
}

void vldl_out_close(VLDLOutput* o) {
  if (!o) return;
  {
    std::lock_guard<std::mutex> g(o->lock);
    if (o->started) o->output->Stop();
    if (o->audioChannels != 0) o->output->DisableAudioOutput();
    o->output->DisableVideoOutput();
    o->output.reset();
  }
  delete o;
}
}
