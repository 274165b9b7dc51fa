// A stand-in for the card runtime, loaded only in test runs (VL_DECKLINK_LIB). It offers the
// two factories and the interfaces the bridge declares, with devices from VL_FAKE_DECKLINK, a
// playout clock and queues the test sets, and a capture thread sending frames in one colour.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "Platform/DeckLink/DeckLinkSdk.h"
#include "DeckLinkDouble/FakeDeckLink.h"

namespace {
FakeDeckLink state;

char* dup(const std::string& s) { return strdup(s.c_str()); }

template <typename Base>
class Counted : public Base {
 public:
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  virtual ~Counted() = default;

 protected:
  Dl::Result give(void** out) {
    AddRef();
    *out = static_cast<Base*>(this);
    return Dl::kOk;
  }
  Dl::Result none(void** out) {
    *out = nullptr;
    return Dl::kNoInterface;
  }

 private:
  std::atomic<uint32_t> refs_{1};
};

struct ModeSpec {
  const char* name;
  uint32_t code;
  long w, h;
  int64_t duration, scale;
  uint32_t field;
};
const ModeSpec kModes[] = {{"1080i59.94", Dl::code("Hi59"), 1920, 1080, 1001, 30000, Dl::kUpperFirst},
                           {"1080p29.97", Dl::code("Hp29"), 1920, 1080, 1001, 30000, 0},
                           {"720p50", Dl::code("hp50"), 1280, 720, 1000, 50000, 0},
                           {"NTSC", Dl::code("ntsc"), 720, 486, 1001, 30000, Dl::kLowerFirst}};

class Mode : public Counted<Dl::DisplayMode> {
 public:
  explicit Mode(const ModeSpec& s) : s_(s) {}
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result GetName(const char** name) override {
    *name = dup(s_.name);
    return Dl::kOk;
  }
  uint32_t GetDisplayMode() override { return s_.code; }
  long GetWidth() override { return s_.w; }
  long GetHeight() override { return s_.h; }
  Dl::Result GetFrameRate(int64_t* d, int64_t* sc) override {
    *d = s_.duration, *sc = s_.scale;
    return Dl::kOk;
  }
  uint32_t GetFieldDominance() override { return s_.field; }

 private:
  ModeSpec s_;
};

class Modes : public Counted<Dl::DisplayModeIterator> {
 public:
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result Next(Dl::DisplayMode** m) override {
    if (i_ >= std::size(kModes)) return Dl::kFail;
    *m = new Mode(kModes[i_++]);
    return Dl::kOk;
  }

 private:
  size_t i_ = 0;
};

// A frame in memory: buffer access for the newer generations, direct bytes for the oldest.
class Frame : public Counted<Dl::VideoFrameV14> {
 public:
  Frame(long w, long h, long row, uint32_t format, int gen, uint32_t flags)
      : w_(w), h_(h), row_(row), format_(format), gen_(gen), flags_(flags), bytes_(size_t(row) * size_t(h)) {}
  Dl::Result QueryInterface(Dl::Iid id, void** out) override;
  long GetWidth() override { return w_; }
  long GetHeight() override { return h_; }
  long GetRowBytes() override { return row_; }
  uint32_t GetPixelFormat() override { return format_; }
  uint32_t GetFlags() override { return flags_; }
  Dl::Result GetBytes(void** b) override {
    *b = bytes_.data();
    return Dl::kOk;
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  long w_, h_, row_;
  uint32_t format_;
  int gen_;
  uint32_t flags_;
  std::vector<uint8_t> bytes_;
};

class Access : public Counted<Dl::BufferAccess> {
 public:
  explicit Access(Frame* f) : f_(f) { f_->AddRef(); }
  ~Access() override { f_->Release(); }
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result StartAccess(uint32_t) override { return Dl::kOk; }
  Dl::Result EndAccess(uint32_t) override { return Dl::kOk; }
  Dl::Result GetBytes(void** b) override { return f_->GetBytes(b); }

 private:
  Frame* f_;
};

Dl::Result Frame::QueryInterface(Dl::Iid id, void** out) {
  if (gen_ >= 15 && id == Dl::Ids::bufferAccess) {
    *out = static_cast<Dl::BufferAccess*>(new Access(this));
    return Dl::kOk;
  }
  if (gen_ == 14 && id == Dl::Ids::videoFrameV14) return give(out);
  return none(out);
}

class Packet : public Counted<Dl::AudioPacket> {
 public:
  Packet(long frames, int channels) : frames_(frames), samples_(size_t(frames) * size_t(channels), 1000) {}
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  long GetSampleFrameCount() override { return frames_; }
  Dl::Result GetBytes(void** b) override {
    *b = samples_.data();
    return Dl::kOk;
  }

 private:
  long frames_;
  std::vector<int16_t> samples_;
};

struct Spec {
  std::string name;
  bool in = false, out = false;
  int64_t busy = 0;
  int gen = 16;
  uint8_t y = 41, u = 240, v = 110;  // blue, video range
};

std::vector<Spec> specs() {
  std::vector<Spec> all;
  const char* env = std::getenv("VL_FAKE_DECKLINK");
  std::stringstream list(env ? env : "");
  std::string entry;
  while (std::getline(list, entry, ';')) {
    if (entry.empty()) continue;
    std::vector<std::string> f;
    std::stringstream parts(entry);
    std::string p;
    while (std::getline(parts, p, '|')) f.push_back(p);
    f.resize(5);
    Spec s;
    s.name = f[0];
    s.in = f[1].find("in") != std::string::npos;
    s.out = f[1].find("out") != std::string::npos;
    s.busy = f[2].empty() ? 0 : std::atoll(f[2].c_str());
    s.gen = f[3].empty() ? 16 : std::atoi(f[3].c_str());
    if (f[4] == "red") s.y = 63, s.u = 102, s.v = 240;
    all.push_back(s);
  }
  return all;
}

template <int Gen>
class Input : public Counted<Dl::Input<Gen>> {
 public:
  explicit Input(Spec s) : s_(std::move(s)) {}
  ~Input() override { StopStreams(); }
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return this->none(out); }
  Dl::Result GetDisplayMode(uint32_t code, Dl::DisplayMode** out) override {
    for (const auto& m : kModes)
      if (m.code == code) {
        *out = new Mode(m);
        return Dl::kOk;
      }
    return Dl::kFail;
  }
  Dl::Result EnableVideoInput(uint32_t mode, uint32_t format, uint32_t) override {
    if (s_.busy > 0 && (s_.busy & 1)) return Dl::kFail;
    mode_ = mode, format_ = format;
    return Dl::kOk;
  }
  Dl::Result DisableVideoInput() override { return Dl::kOk; }
  Dl::Result EnableAudioInput(uint32_t rate, uint32_t, uint32_t channels) override {
    channels_ = rate == 48000 ? int(channels) : 0;
    return Dl::kOk;
  }
  Dl::Result DisableAudioInput() override { return Dl::kOk; }
  Dl::Result StartStreams() override {
    if (thread_.joinable()) return Dl::kOk;
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return Dl::kOk;
  }
  Dl::Result StopStreams() override {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return Dl::kOk;
  }
  Dl::Result PauseStreams() override { return Dl::kOk; }
  Dl::Result FlushStreams() override { return Dl::kOk; }
  Dl::Result SetCallback(Dl::InputCallback* cb) override {
    if (cb) cb->AddRef();
    if (cb_) cb_->Release();
    cb_ = cb;
    return Dl::kOk;
  }

 private:
  void run() {
    // Padded rows, as cards deliver them.
    const long w = 1280, h = 720, row = w * 2 + 64;
    while (!stop_) {
      bool signal;
      {
        std::lock_guard<std::mutex> g(state.m);
        signal = state.signal;
        state.delivered += 1;
      }
      auto* f = new Frame(w, h, row, Dl::k2vuy, Gen, signal ? 0 : Dl::kNoInputSource);
      for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; x += 2) {
          uint8_t* p = f->bytes().data() + y * row + x * 2;
          p[0] = s_.u, p[1] = s_.y, p[2] = s_.v, p[3] = s_.y;
        }
      auto* a = channels_ ? new Packet(1600, channels_) : nullptr;
      if (cb_) cb_->VideoInputFrameArrived(f, a);
      f->Release();
      if (a) a->Release();
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
  }
  Spec s_;
  uint32_t mode_ = 0, format_ = 0;
  int channels_ = 0;
  Dl::InputCallback* cb_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

template <int Gen>
class Output : public Counted<Dl::Output<Gen>> {
 public:
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return this->none(out); }
  Dl::Result GetDisplayModeIterator(Dl::DisplayModeIterator** out) override {
    *out = new Modes;
    return Dl::kOk;
  }
  Dl::Result EnableVideoOutput(uint32_t, uint32_t) override { return Dl::kOk; }
  Dl::Result DisableVideoOutput() override { return Dl::kOk; }
  Dl::Result CreateVideoFrame(int32_t w, int32_t h, int32_t row, uint32_t format, uint32_t,
                              Dl::MutableFrame<Gen>** out) override {
    // The memory layout is the same; the bridge only sees the frame through the interfaces.
    *out = reinterpret_cast<Dl::MutableFrame<Gen>*>(static_cast<Dl::VideoFrame*>(new Frame(w, h, row, format, Gen, 0)));
    return Dl::kOk;
  }
  Dl::Result DisplayVideoFrameSync(Dl::VideoFrame* f) override { return keep(f, "display"); }
  Dl::Result EnableAudioOutput(uint32_t, uint32_t, uint32_t channels, uint32_t) override {
    channels_ = channels;
    return Dl::kOk;
  }
  Dl::Result DisableAudioOutput() override { return Dl::kOk; }
  Dl::Result WriteAudioSamplesSync(void*, uint32_t frames, uint32_t* written) override {
    *written = frames;
    return Dl::kOk;
  }
  Dl::Result ScheduleVideoFrame(Dl::VideoFrame* f, int64_t time, int64_t, int64_t) override {
    {
      std::lock_guard<std::mutex> g(state.m);
      if (state.failSchedule) return Dl::kFail;
      state.scheduleTimes.push_back(time);
    }
    return keep(f, "schedule");
  }
  Dl::Result StartScheduledPlayback(int64_t, int64_t, double) override { return note("start"); }
  Dl::Result StopScheduledPlayback(int64_t, int64_t*, int64_t) override { return note("stop"); }
  Dl::Result GetBufferedVideoFrameCount(uint32_t* n) override {
    std::lock_guard<std::mutex> g(state.m);
    *n = state.bufferedVideo;
    return Dl::kOk;
  }
  Dl::Result GetScheduledStreamTime(int64_t, int64_t* t, double* speed) override {
    std::lock_guard<std::mutex> g(state.m);
    *t = state.streamTime, *speed = 1;
    return Dl::kOk;
  }
  Dl::Result ScheduleAudioSamples(void* samples, uint32_t frames, int64_t, int64_t, uint32_t* scheduled) override {
    std::lock_guard<std::mutex> g(state.m);
    auto* s = static_cast<int16_t*>(samples);
    size_t n = size_t(frames) * channels_;
    bool silent = std::all_of(s, s + n, [](int16_t v) { return v == 0; });
    state.calls.push_back(silent ? "silence" : "audio");
    state.audioBlocks.push_back(frames);
    state.lastAudio.assign(s, s + n);
    *scheduled = frames;
    return Dl::kOk;
  }
  Dl::Result GetBufferedAudioSampleFrameCount(uint32_t* n) override {
    std::lock_guard<std::mutex> g(state.m);
    *n = state.bufferedAudio;
    return Dl::kOk;
  }
  Dl::Result FlushBufferedAudioSamples() override { return note("flush"); }

 private:
  Dl::Result note(const char* what) {
    std::lock_guard<std::mutex> g(state.m);
    state.calls.push_back(what);
    return Dl::kOk;
  }
  Dl::Result keep(Dl::VideoFrame* f, const char* what) {
    auto* frame = static_cast<Frame*>(static_cast<Dl::VideoFrameV14*>(f));
    std::lock_guard<std::mutex> g(state.m);
    state.calls.push_back(what);
    state.frames.push_back(frame->bytes());
    return Dl::kOk;
  }
  uint32_t channels_ = 0;
};

class Status : public Counted<Dl::Status> {
 public:
  explicit Status(int64_t busy) : busy_(busy) {}
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result GetInt(uint32_t item, int64_t* v) override {
    if (item != Dl::kBusyItem || busy_ < 0) return Dl::kFail;
    *v = busy_;
    return Dl::kOk;
  }

 private:
  int64_t busy_;
};

class Config : public Counted<Dl::Configuration> {
 public:
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result SetInt(uint32_t item, int64_t v) override {
    if (item == Dl::kInputConnectionItem) {
      std::lock_guard<std::mutex> g(state.m);
      state.connector = v;
    }
    return Dl::kOk;
  }
};

class Device : public Counted<Dl::Device> {
 public:
  explicit Device(Spec s) : s_(std::move(s)) {}
  Dl::Result QueryInterface(Dl::Iid id, void** out) override {
    auto in = [&](Dl::Unknown* u) {
      *out = u;
      return Dl::kOk;
    };
    if (s_.gen == 0) return none(out);  // a driver whose identifiers are not ours
    if (s_.in && s_.gen == 16 && id == Dl::Ids::inputV16) return in(new Input<16>(s_));
    if (s_.in && s_.gen == 15 && id == Dl::Ids::inputV15) return in(new Input<15>(s_));
    if (s_.in && s_.gen == 14 && id == Dl::Ids::inputV14) return in(new Input<14>(s_));
    if (s_.out && s_.gen == 16 && id == Dl::Ids::outputV16) return in(new Output<16>);
    if (s_.out && s_.gen == 15 && id == Dl::Ids::outputV15) return in(new Output<15>);
    if (s_.out && s_.gen == 14 && id == Dl::Ids::outputV14) return in(new Output<14>);
    if (id == Dl::Ids::status) return in(new Status(s_.busy));
    if (id == Dl::Ids::configurationAlt) return in(new Config);
    return none(out);
  }
  Dl::Result GetModelName(const char** n) override { return GetDisplayName(n); }
  Dl::Result GetDisplayName(const char** n) override {
    *n = s_.name == "-" ? nullptr : dup(s_.name);
    return s_.name == "-" ? Dl::kFail : Dl::kOk;
  }

 private:
  Spec s_;
};

class Iterator : public Counted<Dl::Iterator> {
 public:
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result Next(Dl::Device** d) override {
    if (i_ >= all_.size()) return Dl::kFail;
    *d = new Device(all_[i_++]);
    return Dl::kOk;
  }

 private:
  std::vector<Spec> all_ = specs();
  size_t i_ = 0;
};

class Information : public Counted<Dl::ApiInformation> {
 public:
  Dl::Result QueryInterface(Dl::Iid, void** out) override { return none(out); }
  Dl::Result GetString(uint32_t item, const char** v) override {
    if (item != Dl::kVersionItem) return Dl::kFail;
    *v = dup("12.9 (test)");
    return Dl::kOk;
  }
};
}  // namespace

extern "C" {
__attribute__((visibility("default"))) Dl::Iterator* CreateDeckLinkIteratorInstance_0004() { return new Iterator; }
__attribute__((visibility("default"))) Dl::ApiInformation* CreateDeckLinkAPIInformationInstance_0001() {
  return new Information;
}
__attribute__((visibility("default"))) FakeDeckLink* vldl_fake() { return &state; }
}
