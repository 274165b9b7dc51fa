#include "Engine/Sources/DeckLinkSource.h"

#include <cmath>
#include <cstdio>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"
#include "Platform/Log/Log.h"
#include "Platform/Media/SoundFeed.h"

namespace {
constexpr double kWatchEvery = 2, kSilentFor = 3, kTurnOnDelay = 3;
constexpr int32_t kAudioChannels = 2;
const char* kOffHere = "Off here \u00b7 Turn on to use here";
const char* kBusy = "In use by another app \u00b7 Turn on to use here";
const char* kUnknown = "Status unknown \u00b7 Turn on to use here";

std::optional<int32_t> int32Of(const std::string& s) {
  size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
  if (s.size() <= i || s.size() > i + 10 || s.find_first_not_of("0123456789", i) != std::string::npos) return std::nullopt;
  long long v = std::stoll(s);
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}
}  // namespace

struct DeckLinkSource::State {
  VLDLCapture* cap = nullptr;
  bool watching = false;
  std::string lastError;
  bool held = false;
  bool lastBusy = false, lastUnknown = false, unknownOk = false;
};

DeckLinkSource::Switches DeckLinkSource::switchesOf(const std::vector<std::string>& args) {
  Switches s;
  for (size_t i = 1; i < args.size(); ++i) {
    const bool next = i + 1 < args.size();
    if (args[i] == "--bm-turn-on") {
      s.log = true;
      if (next) s.turnOn = args[i + 1];
    } else if (args[i] == "--bm-busy" && next) {
      s.busy = int32Of(args[i + 1]);
    }
  }
  return s;
}

const DeckLinkSource::Switches& DeckLinkSource::switches() {
  static const Switches once = switchesOf(Args::all());
  return once;
}

std::vector<std::string> DeckLinkSource::devices() {
  std::vector<std::string> names;
  if (!vldl_available()) return names;
  for (int32_t i = 0, n = vldl_device_count(); i < n; ++i) {
    char name[256] = "";
    if (vldl_device_info(i, name, sizeof name, nullptr, nullptr) && *name) names.emplace_back(name);
  }
  return names;
}

std::optional<std::string> DeckLinkSource::driverVersion() {
  char v[64] = "";
  if (!vldl_api_version(v, sizeof v)) return std::nullopt;
  return std::string(v);
}

std::string DeckLinkSource::modeLabel(int height, double fps, int fieldKind) {
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.2f", fieldKind == 1 ? fps * 2 : fps);
  std::string r = rate;
  while (!r.empty() && r.back() == '0') r.pop_back();
  if (!r.empty() && r.back() == '.') r.pop_back();
  return std::to_string(height) + (fieldKind == 1 ? "i" : fieldKind == 2 ? "PsF" : "p") + r;
}

std::optional<int> DeckLinkSource::deviceIndex(const json& raw, const std::vector<std::string>& names) {
  auto it = raw.find("device");
  if (it != raw.end() && it->is_number()) {
    double v = it->get<double>();
    if (!std::isfinite(v) || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  std::string text = Text::trim(Dictionary::str(raw, "device"));
  if (text.empty()) return 0;
  if (auto n = int32Of(text)) return *n;
  for (size_t i = 0; i < names.size(); ++i)
    if (text == names[i] || text == names[i] + " input") return static_cast<int>(i);
  return std::nullopt;
}

DeckLinkSource::DeckLinkSource(Source s)
    : LiveSource(std::move(s)), state_(std::make_unique<State>()), queue_(std::make_unique<SerialQueue>("varnlight.decklink")) {
  state_->held = isHeld_ = Dictionary::boolean(spec.raw, "offHere");
  setStatus(isHeld_ ? kOffHere : "No device");
}

DeckLinkSource::~DeckLinkSource() {
  watchdog_.stop();
  bump();
  // The capture is closed before the sink it calls goes.
  queue_->sync([this] {
    vldl_capture_close(state_->cap);
    state_->cap = nullptr;
  });
  queue_.reset();
}

// A task holds the source while it runs and lets go of it on the main thread, where its timers
// and the engine's ties to it live: the last reference never drops on the queue's thread.
void DeckLinkSource::onQueue(std::function<void(DeckLinkSource&)> task) {
  queue_->async([weak = weak_from_this(), task = std::move(task)] {
    std::shared_ptr<DeckLinkSource> self = weak.lock();
    if (!self) return;
    task(*self);
    Dispatch::main([self = std::move(self)] {});
  });
}

uint64_t DeckLinkSource::bump() {
  std::lock_guard<std::mutex> g(genLock_);
  return ++runGen_;
}

bool DeckLinkSource::current(uint64_t generation) {
  std::lock_guard<std::mutex> g(genLock_);
  return runGen_ == generation;
}

void DeckLinkSource::say(std::string text) {
  Dispatch::main([weak = weak_from_this(), text = std::move(text)] {
    auto self = weak.lock();
    if (!self || self->status() == text) return;
    self->setStatus(text);
    if (switches().log) Log::line("DeckLink " + self->spec.id + ": " + text);
  });
}

void DeckLinkSource::start() {
  sink_->source = weak_from_this();
  if (switches().turnOn == spec.id && !spec.id.empty()) {
    Dispatch::after(kTurnOnDelay, [weak = weak_from_this(), id = spec.id] {
      auto self = weak.lock();
      Log::line("test: Turn on " + (self ? id : std::string()));
      if (self) self->turnOn();
    });
  }
  const uint64_t g = bump();
  watchdog_.repeat(kWatchEvery, [this, g] {
    onQueue([g](DeckLinkSource& self) { self.watch(g); });
  });
  onQueue([g](DeckLinkSource& self) {
    if (!self.current(g) || self.state_->watching) return;
    State& st = *self.state_;
    if (st.held) {
      self.setHeld(st.lastBusy && st.lastUnknown ? kUnknown : st.lastBusy ? kBusy : kOffHere);
      return;
    }
    self.open();
    if (!st.held) st.watching = true;
  });
}

void DeckLinkSource::stop() {
  bump();
  watchdog_.stop();
  onQueue([](DeckLinkSource& self) {  // when the source is gone, its destructor closes the capture
    self.state_->watching = false;
    vldl_capture_close(self.state_->cap);
    self.state_->cap = nullptr;
  });
}

// Queue: every 2 s, a source that is not held opens when closed and reopens when silent.
void DeckLinkSource::watch(uint64_t generation) {
  State& st = *state_;
  if (!current(generation) || !st.watching || st.held) return;
  if (!st.cap) return open();
  if (vldl_capture_idle_seconds(st.cap) <= kSilentFor) return;
  vldl_capture_close(st.cap);
  st.cap = nullptr;
  if (FramePtr f = sink_->black()) push(std::move(f), 0);
  say("No device");
  open();
}

void DeckLinkSource::open() {
  State& st = *state_;
  if (st.cap) return;
  if (!vldl_available()) return say("No driver");
  std::optional<int> index = deviceIndex(spec.raw, devices());
  if (!index || *index < 0) return say("No device");
  const Switches& sw = switches();
  int32_t busy = 0;
  if (*index >= vldl_device_count()) {
    if (!sw.busy) return say("No device");
    busy = *sw.busy;
  } else {
    busy = sw.busy ? *sw.busy : vldl_device_capture_busy(*index);
  }
  if (busy != 0 && (busy == 1 || !st.unknownOk)) {
    const bool unknown = busy != 1;
    if (!st.lastBusy || st.lastUnknown != unknown)
      Log::line("DeckLink " + spec.name + ": " + (unknown ? "busy status unknown" : "in use by another app") + ", left closed");
    st.lastBusy = true, st.lastUnknown = unknown;
    return setHeld(unknown ? kUnknown : kBusy);
  }
  if (sw.busy) return say("Test \u00b7 would open");
  std::string connection = Dictionary::str(spec.raw, "connection");
  for (char& c : connection) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char error[256] = "";
  st.cap = vldl_capture_open(*index, connection.c_str(), kAudioChannels, sink_.get(), DeckLinkSink::onVideo,
                             DeckLinkSink::onAudio, DeckLinkSink::onStatus, error, sizeof error);
  if (st.cap) {
    st.lastError.clear();
    return;
  }
  if (error != st.lastError) {
    st.lastError = error;
    Log::line("DeckLink " + spec.name + ": " + error);
  }
  say(error);
}

void DeckLinkSource::setHeld(const std::string& text) {
  state_->held = true;
  state_->watching = false;
  Dispatch::main([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->isHeld_ = true;
  });
  say(text);
}

void DeckLinkSource::turnOn() {
  if (spec.raw.contains("offHere"))
    if (Engine* e = Engine::shared())
      e->edit([id = spec.id](Studio& studio) {
        for (auto& s : studio.sources)
          if (s.id == id) {
            s.raw.erase("offHere");
            break;
          }
      });
  uint64_t g;
  {
    std::lock_guard<std::mutex> lock(genLock_);
    g = runGen_;
  }
  onQueue([g](DeckLinkSource& self) {
    if (!self.current(g)) return;
    State& st = *self.state_;
    st.held = false, st.lastBusy = false, st.lastUnknown = false, st.unknownOk = true;
    Dispatch::main([weak = self.weak_from_this()] {
      if (auto s = weak.lock()) s->isHeld_ = false;
    });
    self.say("No device");
    st.watching = false;
    self.open();
    if (!st.held) st.watching = true;
  });
}

void DeckLinkSource::receiveAudio(const int16_t* samples, int frames, int channels) {
  if (!samples || frames <= 0 || channels <= 0) return;
  std::shared_ptr<SoundFeed> feed = SoundFeed::named(spec.id);
  if (!feed) return;
  left_.resize(static_cast<size_t>(frames));
  right_.resize(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const int16_t* f = samples + int64_t(i) * channels;
    left_[size_t(i)] = f[0] / 32768.0f;
    right_[size_t(i)] = (channels > 1 ? f[1] : f[0]) / 32768.0f;
  }
  const float* planes[2] = {left_.data(), right_.data()};
  feed->writeLive(planes, 2, frames, 48000);
}
