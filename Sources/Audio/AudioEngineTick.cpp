// The meter tick, thirty times a second on the main thread: levels with peak hold, program
// loudness, speaker protection, the output watchdog, retired tables and the diagnostic line.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Audio/AudioEngine.h"
#include "Audio/Spectrum.h"
#include "Helpers/Text.h"
#include "Platform/Log/Log.h"

namespace {
float dB(float peak) { return peak > 0.00001f ? 20 * std::log10(peak) : -90.0f; }

// Peak hold: jumps up at once, falls by 1.2 dB a tick.
void hold(float& level, float peak) {
  float v = dB(peak);
  level = level < v ? v : std::max(level - 1.2f, -90.0f);
}
}  // namespace

void AudioEngine::tick() {
  float pkMaster = mixer.pkMaster.exchange(0), pkMeet = mixer.pkMeet.exchange(0), pkMon = mixer.pkMon.exchange(0);
  mixer.pkMonL.exchange(0);
  mixer.pkMonR.exchange(0);
  hold(masterLevel, pkMaster);
  hold(meetLevel, pkMeet);
  bool hostTalk = std::any_of(talks_.begin(), talks_.end(), [](auto& t) { return t.second.on && t.second.to == "host"; });
  if (monitor.on || hostTalk) hold(monitorLevel, pkMon);
  else monitorLevel = -90;

  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list) {
      float p = c->core->peak.exchange(0);
      hold(c->level, p);
      hold(c->preLevel, c->core->prePeak.exchange(0));
      hold(c->liveLevel, c->core->livePeak.exchange(0));
      if (log) logPeaks_[c->id] = std::max(logPeaks_[c->id], p);
    }

  loudness.take(mixer.kw);
  double t = now();
  if (t - lufsHistAt_ >= 0.5) {
    lufsHistAt_ = t;
    lufsHistory.push_back(loudness.values().s);
    if (lufsHistory.size() > 240) lufsHistory.erase(lufsHistory.begin());
    if (mixer.guardT.load() != 1) {
      guardDb = 0;
      mixer.guardT = 1;
    }
  }

  protectTick();
  if (t - mixerCheckedAt > 2) checkMicMixer();

  if (outWanted) {
    double since = t - outTriedAt;
    bool allowed = outRetries <= 5 ? since > 2 : outRetries <= 11 ? since > 5 : since > 15;
    auto restart = [&](const char* line) {
      Log::system(line);
      outRetries += 1;
      startOutput(true, outRetries % 2 == 1);
    };
    int64_t beat = mixer.renderBeat.load(std::memory_order_acquire);
    if (running) {
      if (beat != beatSeen) {
        beatSeen = beat;
        beatAt = t;
        outRetries = 0;
      } else if (t - std::max(outStartedAt, beatAt) > 1 && allowed) {
        restart("audio output: no audio rendered for 1 s; opening the output again");
      }
    } else if (allowed) {
      restart("audio output: not running; trying to open it again");
    }
  }

  dropRetired();
  auto observers = onMeter;
  for (auto& fn : observers)
    if (fn) fn();
  if (log && ++logTick_ % 30 == 0) Log::line(logLine());
}

std::string AudioEngine::logLine() {
  double t = now();
  int64_t frames = mixer.renderFrames.exchange(0);
  int64_t calls = mixer.renderCalls.exchange(0);
  int64_t ns = mixer.renderNs.exchange(0);
  char buf[512];
  std::snprintf(buf, sizeof buf, "audio out %.0f frames/s (%" PRId64 " per callback) · ", double(frames) / std::max(t - logT0_, 0.01),
                calls ? frames / calls : 0);
  std::string line = buf;
  logT0_ = t;
  const auto& lufs = loudness.values();
  std::snprintf(buf, sizeof buf, "audio live=%.1f mon=%.1f meet=%.1f lufs m=%.1f s=%.1f i=%.1f render=%.0fus/cb x%" PRId64 "/s ",
                masterLevel, monitorLevel, meetLevel, lufs.m, lufs.s, lufs.i, calls ? double(ns) / double(calls) / 1000 : 0.0,
                calls);
  line += buf;
  std::string peaks, asleep;
  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list) {
      auto it = logPeaks_.find(c->id);
      if (it != logPeaks_.end() && it->second > 0.00001f) {
        std::snprintf(buf, sizeof buf, "%s=%.1f", Text::cut(c->name, 18).c_str(), 20 * std::log10(it->second));
        peaks += (peaks.empty() ? "" : " ") + std::string(buf);
      }
      if (c->asleep) asleep += (asleep.empty() ? "\"" : ", \"") + c->id + "\"";
    }
  line += peaks.empty() ? "(silent)" : peaks;
  if (!asleep.empty()) line += " asleep=[" + asleep + "]";
  if (streamMuted) line += " stream-muted";
  logPeaks_.clear();
  return line;
}

void AudioEngine::protectTick() {
  double nowMs = now() * 1000;
  float loudest = -90;
  for (auto& c : channels) {
    if (c->kind != AudioChannel::Kind::mic || c->mute || (c->afvOn && !*c->afvOn)) continue;
    if (Dictionary::str(c->fx, "route") == "monitor") continue;
    loudest = std::max(loudest, c->level);
  }
  if (loudest > -40 && (!monitor.on || !monitorSpeakers || loudest > monitorLevel - 20 + (monDimmed ? 15 : 0)))
    lastTalk = nowMs;
  auto setDim = [&](bool dim, float tau) {
    monDimmed = dim;
    mixer.monLevTau = tau;
    mixer.masterT = float(masterGain);
    mixer.meetT = float(meetGain);
    mixer.monLevT = monitor.on ? float(monitor.level * (dim ? 0.18 : 1)) : 0.0f;
    notify();
  };
  if (protect.speakers && monitor.on && monitorSpeakers) {
    bool talking = nowMs - lastTalk < 600;
    if (talking != monDimmed) setDim(talking, talking ? 0.03f : 0.4f);
  } else if (monDimmed) {
    setDim(false, 0.4f);
  }
  if (protect.feedback && nowMs - fb.last >= 100) {
    fb.last = nowMs;
    feedbackTick(nowMs);
  }
}

// A howl in the stream mix that holds for about half a second lowers the microphone or guest
// channel that carries it by 9 dB; a tone that decays (a bell) is left alone.
void AudioEngine::feedbackTick(double nowMs) {
  std::vector<float> ring(4096);
  mixer.recentProgram(4096, ring.data());
  auto spectrum = Spectrum::shared().db(ring.data(), 0, 4096, 4096);
  int h = Spectrum::howl(spectrum, 11.71875);
  if (h < 0) {
    fb.n = 0;
    fb.bin = -1;
    return;
  }
  if (fb.bin < 0 || std::abs(h - fb.bin) > 2) {
    fb.bin = h;
    fb.n = 1;
    fb.startDb = spectrum[size_t(h)];
    return;
  }
  fb.n += 1;
  if (spectrum[size_t(h)] < fb.startDb - 3) {
    fb.n = 0;
    fb.bin = -1;
    return;
  }
  if (fb.n < 6 || nowMs - fb.actedAt < 2500) return;
  int hz = int(std::lround(h * 48000.0 / 4096));
  fb.actedAt = nowMs;
  fb.n = 0;
  ChannelPtr culprit;
  float loudest = -200;
  for (auto& c : channels) {
    if (c->hidden || c->mute || (c->kind != AudioChannel::Kind::mic && c->kind != AudioChannel::Kind::guest)) continue;
    if ((c->afvOn && !*c->afvOn) || Dictionary::str(c->fx, "route") == "monitor") continue;
    c->core->recent(4096, false, ring.data());
    auto p = Spectrum::peak(Spectrum::shared().db(ring.data(), 0, 4096, 1024), hz, 46.875);
    if (p.narrow >= 20 && p.db > -50 && p.db > loudest) {
      loudest = p.db;
      culprit = c;
    }
  }
  if (!culprit) return;
  culprit->gain = std::max(culprit->gain * 0.355, 0.0);
  culprit->updateFader();
  if (monitor.on && monitorSpeakers) {
    mixer.monLevTau = 0.02f;
    mixer.monLevT = float(monitor.level * 0.18);
  }
  Feedback f{culprit->id, culprit->name.empty() ? "Microphone" : culprit->name, hz, now()};
  if (onFeedback) onFeedback(f);
  notify();
  scheduleSave();
}
