// The capture half of the bridge: one open input delivering frames, sound and signal reports
// to the caller's three callbacks, following format changes, with an idle clock for the
// caller's watchdog.
#include <atomic>
#include <chrono>
#include <mutex>

#include "Platform/DeckLink/DeckLinkBridge.h"
#include "Platform/DeckLink/DeckLinkRuntime.h"

using namespace DeckLink;

namespace {
int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct ModeInfo {
  int32_t width = 0, height = 0;
  double fps = 0;
  int32_t fieldKind = 0;
  std::string name;
};

ModeInfo modeInfo(Dl::DisplayMode* m) {
  ModeInfo i;
  if (!m) return i;
  i.width = static_cast<int32_t>(m->GetWidth());
  i.height = static_cast<int32_t>(m->GetHeight());
  int64_t duration = 0, scale = 0;
  m->GetFrameRate(&duration, &scale);
  i.fps = duration ? static_cast<double>(scale) / static_cast<double>(duration) : 0;
  uint32_t field = m->GetFieldDominance();
  i.fieldKind = field == Dl::kLowerFirst || field == Dl::kUpperFirst ? 1 : field == Dl::kSegmented ? 2 : 0;
  i.name = text([&](const char** v) { return m->GetName(v); }, "");
  if (i.name.size() > 511) i.name.resize(511);
  return i;
}

// The connector codes of the connection words (compared exactly).
int64_t connectorOf(const std::string& word) {
  static const std::pair<const char*, int64_t> words[] = {{"sdi", 1},       {"hdmi", 2},      {"optical", 4},
                                                          {"component", 8}, {"composite", 16}, {"svideo", 32}};
  for (const auto& [w, c] : words)
    if (word == w) return c;
  return 0;
}

class InputCallback;
}  // namespace

struct VLDLCapture {
  Ref<Dl::Device> device;
  std::unique_ptr<InIf> input;
  InputCallback* callback = nullptr;
  void* context = nullptr;
  VLDLVideoFn onVideo = nullptr;
  VLDLAudioFn onAudio = nullptr;
  VLDLStatusFn onStatus = nullptr;
  int32_t audioChannels = 0;
  std::mutex lock;
  bool closing = false;
  std::atomic<int64_t> lastActivity{0};
  uint32_t mode = Dl::kModeHi59;
  uint32_t pixelFormat = Dl::k2vuy;
  uint32_t inputFlags = 0;
  ModeInfo info;
  bool noSignal = true;
  bool signalReported = false;

  // Callers hold `lock`.
  void report(int32_t kind, const char* message) {
    if (!onStatus) return;
    VLDLStatus s{kind, info.width, info.height, info.fps, info.fieldKind, pixelFormat, info.name.c_str(), message};
    onStatus(context, &s);
  }
  void frameArrived(Dl::VideoFrame* frame, Dl::AudioPacket* audio);
  void formatChanged(Dl::DisplayMode* mode, uint32_t detected);
};

namespace {
class InputCallback : public Dl::InputCallback {
 public:
  explicit InputCallback(VLDLCapture* owner) : owner_(owner) {}
  Dl::Result QueryInterface(Dl::Iid id, void** out) override {
    if (id == Dl::Ids::unknown || id == Dl::Ids::inputCallback || id == Dl::Ids::inputCallbackV14) {
      AddRef();
      *out = this;
      return Dl::kOk;
    }
    *out = nullptr;
    return Dl::kNoInterface;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  Dl::Result VideoInputFormatChanged(uint32_t, Dl::DisplayMode* mode, uint32_t detected) override {
    VLDLCapture* c = owner_.load();
    if (c && mode) c->formatChanged(mode, detected);
    return Dl::kOk;
  }
  Dl::Result VideoInputFrameArrived(Dl::VideoFrame* frame, Dl::AudioPacket* audio) override {
    if (VLDLCapture* c = owner_.load()) c->frameArrived(frame, audio);
    return Dl::kOk;
  }
  void detach() { owner_.store(nullptr); }

 private:
  virtual ~InputCallback() = default;
  std::atomic<VLDLCapture*> owner_;
  std::atomic<uint32_t> refs_{1};
};
}  // namespace

void VLDLCapture::frameArrived(Dl::VideoFrame* frame, Dl::AudioPacket* audio) {
  lastActivity.store(nowNs());
  std::lock_guard<std::mutex> g(lock);
  if (closing) return;
  void* samples = nullptr;
  if (audio && onAudio && audioChannels != 0 && audio->GetBytes(&samples) == Dl::kOk && samples)
    onAudio(context, static_cast<const int16_t*>(samples), static_cast<uint32_t>(audio->GetSampleFrameCount()),
            static_cast<uint32_t>(audioChannels));
  if (!frame) return;
  bool none = (frame->GetFlags() & Dl::kNoInputSource) != 0;
  if (none != noSignal || !signalReported) {
    noSignal = none;
    signalReported = true;
    report(none ? 2 : 1, "");
  }
  if (none || !onVideo) return;
  withBytes(frame, input->generation(), Dl::kReadAccess, [&](void* bytes) {
    onVideo(context, bytes, static_cast<int32_t>(frame->GetWidth()), static_cast<int32_t>(frame->GetHeight()),
            static_cast<int32_t>(frame->GetRowBytes()), frame->GetPixelFormat());
  });
}

void VLDLCapture::formatChanged(Dl::DisplayMode* m, uint32_t detected) {
  lastActivity.store(nowNs());
  std::lock_guard<std::mutex> g(lock);
  if (closing) return;
  uint32_t format = detected & Dl::kDetectedRGB444 ? Dl::kBGRA : Dl::k2vuy;
  input->PauseStreams();
  uint32_t code = m->GetDisplayMode();
  Dl::Result r = input->EnableVideoInput(code, format, inputFlags);
  if (r != Dl::kOk && format == Dl::kBGRA) r = input->EnableVideoInput(code, format = Dl::k2vuy, inputFlags);
  if (r == Dl::kOk) mode = code, pixelFormat = format;
  input->FlushStreams();
  input->StartStreams();
  info = modeInfo(m);
  if (r != Dl::kOk) report(3, "The input could not switch to the new signal");
  else if (!noSignal) report(1, "");
}

extern "C" {

VLDLCapture* vldl_capture_open(int32_t index, const char* connection, int32_t audioChannels, void* context,
                               VLDLVideoFn onVideo, VLDLAudioFn onAudio, VLDLStatusFn onStatus, char* error,
                               uint32_t errorLength) {
  auto fail = [&](const char* why) -> VLDLCapture* {
    copyOut(why, error, errorLength);
    return nullptr;
  };
  const Runtime& rt = Runtime::shared();
  if (!rt.iterator || !Ref<Dl::Iterator>(rt.iterator())) return fail("Blackmagic Desktop Video is not installed");
  Ref<Dl::Device> device = deviceAt(index);
  if (!device) return fail("No device");
  std::unique_ptr<InIf> input = inputOf(device.p);
  if (!input) return fail("This device cannot capture");
  if (int64_t code = connectorOf(connection ? connection : "")) {
    Ref<Dl::Configuration> cfg = query<Dl::Configuration>(device.p, Dl::Ids::configuration);
    if (!cfg) cfg = query<Dl::Configuration>(device.p, Dl::Ids::configurationAlt);
    if (cfg) cfg->SetInt(Dl::kInputConnectionItem, code);
  }
  auto* c = new VLDLCapture;
  c->device = std::move(device);
  c->input = std::move(input);
  c->callback = new InputCallback(c);
  c->context = context;
  c->onVideo = onVideo, c->onAudio = onAudio, c->onStatus = onStatus;
  c->audioChannels = audioChannels;
  Ref<Dl::Attributes> attrs = query<Dl::Attributes>(c->device.p, Dl::Ids::attributes);
  bool detects = true;
  if (attrs && attrs->GetFlag(Dl::kFormatDetectionItem, &detects) != Dl::kOk) detects = true;
  c->inputFlags = detects ? 1 : 0;
  auto drop = [c](const char* why, char* error, uint32_t errorLength) -> VLDLCapture* {
    c->input->SetCallback(nullptr);
    c->callback->detach();
    c->callback->Release();
    delete c;
    copyOut(why, error, errorLength);
    return nullptr;
  };
  c->input->SetCallback(c->callback);
  Dl::Result r = c->input->EnableVideoInput(c->mode, c->pixelFormat, c->inputFlags);
  if (r != Dl::kOk && c->inputFlags == 1) r = c->input->EnableVideoInput(c->mode, c->pixelFormat, c->inputFlags = 0);
  if (r != Dl::kOk) return drop("The input would not open. Is another app using it?", error, errorLength);
  if (audioChannels != 0 && c->input->EnableAudioInput(static_cast<uint32_t>(audioChannels)) != Dl::kOk) c->audioChannels = 0;
  {
    std::lock_guard<std::mutex> g(c->lock);
    Dl::DisplayMode* m = nullptr;
    if (c->input->GetDisplayMode(c->mode, &m) == Dl::kOk && m) {
      Ref<Dl::DisplayMode> held(m);
      c->info = modeInfo(m);
    }
  }
  c->lastActivity.store(nowNs());
  if (c->input->StartStreams() != Dl::kOk) {
    c->input->DisableVideoInput();
    if (c->audioChannels != 0) c->input->DisableAudioInput();
    return drop("The input would not start", error, errorLength);
  }
  std::lock_guard<std::mutex> g(c->lock);
  if (!c->signalReported) c->report(0, "");
  return c;
}

double vldl_capture_idle_seconds(VLDLCapture* c) {
  if (!c) return 1e9;
  return static_cast<double>(nowNs() - c->lastActivity.load()) / 1e9;
}

void vldl_capture_close(VLDLCapture* c) {
  if (!c) return;
  {
    std::lock_guard<std::mutex> g(c->lock);
    c->closing = true;
  }
  c->input->StopStreams();
  c->input->DisableVideoInput();
  if (c->audioChannels != 0) c->input->DisableAudioInput();
  c->input->SetCallback(nullptr);
  c->callback->detach();
  c->callback->Release();
  c->input.reset();
  delete c;  // releases the device
}
}
