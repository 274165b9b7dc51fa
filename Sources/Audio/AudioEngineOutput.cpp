// The output device: the mixer's clock. Opened from load to quit whether or not the monitor
// is on (a switched-off monitor is silent), reopened when devices change and by the watchdog.
#include <cstdlib>

#include "Audio/AudioClock.h"
#include "Audio/AudioEngine.h"
#include "Audio/PipeWire/PipeWireBackend.h"
#include "Platform/AudioDevice/NullAudio.h"
#include "Helpers/Args.h"
#include "Platform/Log/Log.h"

AudioBackend& AudioEngine::backend() {
  if (!backend_) {
    const char* wanted = std::getenv("VL_AUDIO_BACKEND");
    if (!(wanted && std::string(wanted) == "null")) {
      std::string error;
      backend_ = PipeWireBackend::connect(error);
      if (!backend_) Log::system("audio output: no sound server answers (" + error + "); using the null output");
    }
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    useBackend(std::move(backend_));
  }
  return *backend_;
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> b) {
  stopOutput();
  backend_ = std::move(b);
  // Reopen when the device we play on vanished, when we play on the default output and the
  // default changed, or when we fell back and the chosen device is there again; at the
  // earliest 1 s after the last start (changes right after a start are that start's doing).
  backend_->onChange.push_back([this] {
    if (!outWanted) return;
    bool playing = false, chosenThere = false;
    for (auto& d : AudioDevices::outputs(*backend_)) {
      playing = playing || d.uid == outDevice;
      chosenThere = chosenThere || (!monitor.deviceId.empty() && d.uid == monitor.deviceId);
    }
    std::string def = backend_->defaultOutput();
    bool onDefault = !chosenThere || monitor.deviceId.empty() || outOnFallback;
    bool relevant = !playing || (onDefault && def != lastDefault_ && !outOnFallback) || (outOnFallback && chosenThere);
    lastDefault_ = def;
    if (!relevant) return;
    double wait = outStartedAt + 1 - now();
    if (wait <= 0) {
      startOutput(true, false);
    } else if (!outReopenPending) {
      outReopenPending = true;
      reopenTimer_.once(wait + 0.05, [this] {
        if (outReopenPending) startOutput(true, false);
      });
    }
  });
}

void AudioEngine::pickDevice(std::string& uid) {
  auto devices = backend().devices();
  std::string want = monitor.deviceId;
  bool present = false;
  for (auto& d : devices) present = present || (d.output && d.uid == want);
  uid = present ? want : backend().defaultOutput();
  AudioDevice found;
  bool listed = false;
  for (auto& d : devices)
    if (d.output && d.uid == uid) {
      found = d;
      listed = true;
    }
  monitorLabel = found.name;
  auto kind = AudioDevices::classify(found, listed);
  monitorSpeakers = kind.speakers;
  if (kind.own != monitorOwnSpeakers) {
    monitorOwnSpeakers = kind.own;
    applyAll();
  }
  monitorUID = listed ? found.uid : "";
  checkMicMixer();
}

void AudioEngine::startOutput(bool force, bool fallback) {
  std::string chosen;
  pickDevice(chosen);
  std::string device = fallback ? backend().defaultOutput() : chosen;
  if (running && !force && device == outDevice) return;
  outWanted = true;
  outTriedAt = now();
  outReopenPending = false;
  stopOutput();
  std::string error;
  output_ = backend().open(device, [this](float* l, float* r, int n, double host) { mixer.render(l, r, n, host); }, error);
  if (!output_) {
    Log::system("audio output: the device would not open");
    return;
  }
  running = true;
  outDevice = device;
  outStartedAt = now();
  outOnFallback = device != chosen;
  lastDefault_ = backend().defaultOutput();
  if (outOnFallback) Log::system("audio output: the chosen output would not open; playing on the default output");
  AudioClock::latency = output_->latency();
}

void AudioEngine::stopOutput() {
  if (output_) {
    output_->stop();  // returns only when no render call runs or can start
    output_.reset();
  }
  running = false;
  AudioClock::blockHost.store(0, std::memory_order_relaxed);  // no block plays now
  mixer.resetRender();
  mixer.dropRetired(false);
}

void AudioEngine::start() {
  if (!outWanted) startOutput(false, false);
  if (!meterTimer_.active()) meterTimer_.repeat(1.0 / 30, [this] { tick(); });
}

void AudioEngine::logFromArgs() {
  if (!Args::has("--audio-log")) return;
  AudioEngine& engine = shared();
  engine.log = true;
  engine.logT0_ = engine.now();
  engine.start();
}
