#pragma once
// Inside the bridge: the runtime library, the device walk and the generation adapters.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "Platform/DeckLink/DeckLinkSdk.h"

namespace DeckLink {

// The runtime's two factories, bound once per process; null when the library is missing.
struct Runtime {
  Dl::IteratorFactory iterator = nullptr;
  Dl::ApiInformationFactory information = nullptr;
  static const Runtime& shared();
};

// A held reference, released when dropped.
template <typename T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* q) : p(q) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& o) noexcept : p(o.p) { o.p = nullptr; }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) reset(o.p), o.p = nullptr;
    return *this;
  }
  ~Ref() { reset(); }
  void reset(T* q = nullptr) {
    if (p) p->Release();
    p = q;
  }
  T* release() { return std::exchange(p, nullptr); }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The interface of `object` under `id`, or none.
template <typename T>
Ref<T> query(Dl::Unknown* object, const Dl::Iid& id) {
  void* out = nullptr;
  if (!object || object->QueryInterface(id, &out) != Dl::kOk) return {};
  return Ref<T>(static_cast<T*>(out));
}

// A runtime text that `read` hands out (freed with free()) as a string; `fallback` when the
// call fails or gives none.
template <typename Read>
std::string text(Read read, const std::string& fallback) {
  const char* value = nullptr;
  Dl::Result r = read(&value);
  std::string out = r == Dl::kOk && value ? std::string(value) : fallback;
  if (value) std::free(const_cast<char*>(value));
  return out;
}

// The device at `index` among those with an input or an output of a known generation, with one
// reference for the caller; none when the runtime is missing or the index does not exist.
Ref<Dl::Device> deviceAt(int index);
bool hasInput(Dl::Device* device);
bool hasOutput(Dl::Device* device);

// Copies `s` into a caller's buffer, cut to length − 1 bytes and terminated.
void copyOut(const std::string& s, char* buffer, int64_t length);

// The input of one generation behind one face.
class InIf {
 public:
  virtual ~InIf() = default;
  virtual Dl::Result GetDisplayMode(uint32_t mode, Dl::DisplayMode** out) = 0;
  virtual Dl::Result EnableVideoInput(uint32_t mode, uint32_t format, uint32_t flags) = 0;
  virtual Dl::Result DisableVideoInput() = 0;
  virtual Dl::Result EnableAudioInput(uint32_t channels) = 0;
  virtual Dl::Result DisableAudioInput() = 0;
  virtual Dl::Result StartStreams() = 0;
  virtual Dl::Result StopStreams() = 0;
  virtual Dl::Result PauseStreams() = 0;
  virtual Dl::Result FlushStreams() = 0;
  virtual Dl::Result SetCallback(Dl::InputCallback* callback) = 0;
  virtual int generation() const = 0;
};

template <int Gen>
class InImpl : public InIf {
 public:
  explicit InImpl(Ref<Dl::Input<Gen>> in) : in_(std::move(in)) {}
  Dl::Result GetDisplayMode(uint32_t mode, Dl::DisplayMode** out) override { return in_->GetDisplayMode(mode, out); }
  Dl::Result EnableVideoInput(uint32_t mode, uint32_t format, uint32_t flags) override {
    return in_->EnableVideoInput(mode, format, flags);
  }
  Dl::Result DisableVideoInput() override { return in_->DisableVideoInput(); }
  Dl::Result EnableAudioInput(uint32_t channels) override { return in_->EnableAudioInput(48000, Dl::kSample16, channels); }
  Dl::Result DisableAudioInput() override { return in_->DisableAudioInput(); }
  Dl::Result StartStreams() override { return in_->StartStreams(); }
  Dl::Result StopStreams() override { return in_->StopStreams(); }
  Dl::Result PauseStreams() override { return in_->PauseStreams(); }
  Dl::Result FlushStreams() override { return in_->FlushStreams(); }
  Dl::Result SetCallback(Dl::InputCallback* callback) override { return in_->SetCallback(callback); }
  int generation() const override { return Gen; }

 private:
  Ref<Dl::Input<Gen>> in_;
};

std::unique_ptr<InIf> inputOf(Dl::Device* device);

// The output of one generation behind one face. Frames made by `CreateFrame` are plain
// video frames to the caller; `frameBytes` reaches their memory the way their generation allows.
class OutIf {
 public:
  virtual ~OutIf() = default;
  virtual Dl::Result GetDisplayModeIterator(Dl::DisplayModeIterator** out) = 0;
  virtual Dl::Result EnableVideoOutput(uint32_t mode) = 0;
  virtual Dl::Result DisableVideoOutput() = 0;
  virtual Dl::Result CreateFrame(int32_t width, int32_t height, int32_t rowBytes, Dl::VideoFrame** out) = 0;
  virtual Dl::Result Display(Dl::VideoFrame* frame) = 0;
  virtual Dl::Result EnableAudioOutput(uint32_t channels) = 0;
  virtual Dl::Result DisableAudioOutput() = 0;
  virtual Dl::Result WriteAudio(void* samples, uint32_t frames, uint32_t* written) = 0;
  virtual Dl::Result Schedule(Dl::VideoFrame* frame, int64_t time, int64_t duration, int64_t scale) = 0;
  virtual Dl::Result Start(int64_t scale) = 0;
  virtual Dl::Result Stop() = 0;
  virtual Dl::Result Buffered(uint32_t* count) = 0;
  virtual Dl::Result StreamTime(int64_t scale, int64_t* time) = 0;
  virtual Dl::Result ScheduleAudio(void* samples, uint32_t frames, uint32_t* scheduled) = 0;
  virtual Dl::Result BufferedAudio(uint32_t* count) = 0;
  virtual Dl::Result FlushAudio() = 0;
  virtual int generation() const = 0;
};

template <int Gen>
class OutImpl : public OutIf {
 public:
  explicit OutImpl(Ref<Dl::Output<Gen>> out) : out_(std::move(out)) {}
  Dl::Result GetDisplayModeIterator(Dl::DisplayModeIterator** out) override { return out_->GetDisplayModeIterator(out); }
  Dl::Result EnableVideoOutput(uint32_t mode) override { return out_->EnableVideoOutput(mode, 0); }
  Dl::Result DisableVideoOutput() override { return out_->DisableVideoOutput(); }
  Dl::Result CreateFrame(int32_t width, int32_t height, int32_t rowBytes, Dl::VideoFrame** out) override {
    Dl::MutableFrame<Gen>* f = nullptr;
    Dl::Result r = out_->CreateVideoFrame(width, height, rowBytes, Dl::k2vuy, 0, &f);
    *out = f;
    return r;
  }
  Dl::Result Display(Dl::VideoFrame* frame) override { return out_->DisplayVideoFrameSync(frame); }
  Dl::Result EnableAudioOutput(uint32_t channels) override { return out_->EnableAudioOutput(48000, Dl::kSample16, channels, 0); }
  Dl::Result DisableAudioOutput() override { return out_->DisableAudioOutput(); }
  Dl::Result WriteAudio(void* samples, uint32_t frames, uint32_t* written) override {
    return out_->WriteAudioSamplesSync(samples, frames, written);
  }
  Dl::Result Schedule(Dl::VideoFrame* frame, int64_t time, int64_t duration, int64_t scale) override {
    return out_->ScheduleVideoFrame(frame, time, duration, scale);
  }
  Dl::Result Start(int64_t scale) override { return out_->StartScheduledPlayback(0, scale, 1.0); }
  Dl::Result Stop() override { return out_->StopScheduledPlayback(0, nullptr, 0); }
  Dl::Result Buffered(uint32_t* count) override { return out_->GetBufferedVideoFrameCount(count); }
  Dl::Result StreamTime(int64_t scale, int64_t* time) override {
    double speed = 0;
    return out_->GetScheduledStreamTime(scale, time, &speed);
  }
  Dl::Result ScheduleAudio(void* samples, uint32_t frames, uint32_t* scheduled) override {
    return out_->ScheduleAudioSamples(samples, frames, 0, 0, scheduled);
  }
  Dl::Result BufferedAudio(uint32_t* count) override { return out_->GetBufferedAudioSampleFrameCount(count); }
  Dl::Result FlushAudio() override { return out_->FlushBufferedAudioSamples(); }
  int generation() const override { return Gen; }

 private:
  Ref<Dl::Output<Gen>> out_;
};

std::unique_ptr<OutIf> outputOf(Dl::Device* device);

// A frame's pixel memory: through its buffer access (generation 15 and later, with `access`
// started before `use` and ended after), else through the oldest generation's frame. False
// when neither gives memory.
template <typename Use>
bool withBytes(Dl::VideoFrame* frame, int generation, uint32_t access, Use use) {
  if (generation >= 15) {
    Ref<Dl::BufferAccess> buf = query<Dl::BufferAccess>(frame, Dl::Ids::bufferAccess);
    if (!buf) buf = query<Dl::BufferAccess>(frame, Dl::Ids::bufferAccessAlt);
    if (buf && buf->StartAccess(access) == Dl::kOk) {
      void* bytes = nullptr;
      bool got = buf->GetBytes(&bytes) == Dl::kOk && bytes;
      if (got) use(bytes);
      buf->EndAccess(access);
      if (got) return true;
    }
  }
  Ref<Dl::VideoFrameV14> old = query<Dl::VideoFrameV14>(frame, Dl::Ids::videoFrameV14);
  void* bytes = nullptr;
  if (!old || old->GetBytes(&bytes) != Dl::kOk || !bytes) return false;
  use(bytes);
  return true;
}

}  // namespace DeckLink
