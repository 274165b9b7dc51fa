// The monitor (what the operator hears), cue, stream mute, talkback and the meeting feed.
#include <mutex>

#include "Audio/AudioEngine.h"
#include "Model/AppSettings.h"
#include "Model/ShowStore.h"
#include "Model/TestRun.h"

void AudioEngine::setMonitor(bool on) {
  monitor.on = on;
  monitorHeldOn = false;
  monitorNote.clear();
  monitorNative = true;
  mixer.masterT = float(masterGain);
  mixer.meetT = float(meetGain);
  mixer.monLevT = on ? float(monitor.level * (monDimmed ? 0.18 : 1)) : 0.0f;
  notify();
  scheduleSave();
}

void AudioEngine::applyMonitorGains(float tau) {
  bool anyCue = std::any_of(channels.begin(), channels.end(), [](auto& c) { return c->cue; });
  bool hostTalk = std::any_of(talks_.begin(), talks_.end(), [](auto& t) { return t.second.on && t.second.to == "host"; });
  float prog = hostTalk ? 0.3f : 1.0f;
  mixer.monTau = tau;
  if (anyCue) {
    mixer.monProgT = 0;
    mixer.monPvwT = 0;
    mixer.monCueT = prog;
  } else {
    mixer.monCueT = 0;
    mixer.monProgT = monitor.pvw ? 0 : prog;
    mixer.monPvwT = monitor.pvw ? prog : 0;
  }
}

void AudioEngine::syncPreviewOutput() {
  applyAll();
  publishTable();
}

void AudioEngine::setCue(const std::string& id, bool on) {
  if (auto c = channel(id)) {
    c->cue = on;
    c->core->cueT = on ? 1.0f : 0.0f;
  }
  applyMonitorGains(0.02f);
  notify();
}

void AudioEngine::setMonitorDevice(const std::string& uid) {
  monitor.deviceId = uid;
  if (monitorHeldOn) {
    monitorHeldOn = false;
    monitorNote.clear();
  }
  monitorNative = true;
  startOutput(true, false);
  notify();
  scheduleSave();
}

void AudioEngine::setMonitorVoice(const std::string& v) {
  monitor.voice = v == "in" || v == "out" ? v : "auto";
  applyAll();
  notify();
  scheduleSave();
}

void AudioEngine::setStreamMuted(bool muted) {
  if (muted == streamMuted) return;
  streamMuted = muted;
  mixer.muteT = muted ? 0.0f : 1.0f;
  if (!ShowStore::testHooks()) AppSettings::shared().set({"production", "muted"}, json(muted));
  auto observers = onStreamMuted;
  for (auto& fn : observers)
    if (fn) fn();
  notify();
}

std::shared_ptr<AudioFeed> AudioEngine::talkAdd(const std::string& id) {
  talkRemove(id);
  auto feed = std::make_shared<AudioFeed>("talk:" + id, 1.5);
  talks_[id] = Talk{std::make_shared<TalkCore>(feed), false, "host"};
  publishTable();
  return feed;
}

void AudioEngine::talkRemove(const std::string& id) {
  if (!talks_.erase(id)) return;
  publishTable();
  talkSet("", false);
}

void AudioEngine::talkSet(const std::string& id, bool on) {
  if (auto it = talks_.find(id); it != talks_.end()) it->second.on = on;
  bool hostTalk = false;
  for (auto& [tid, t] : talks_) {
    t.core->gT = !t.on ? 0.0f : t.to == "host" ? 1.3f : 1.0f;
    hostTalk = hostTalk || (t.on && t.to == "host");
  }
  applyMonitorGains(hostTalk ? 0.05f : 0.4f);
  notify();
}

void AudioEngine::talkRoute(const std::string& id, const std::string& to) {
  auto it = talks_.find(id);
  if (it == talks_.end()) return;
  it->second.to = to.empty() ? "host" : to;
  publishTable();  // the route travels with the table, so the render thread reads it safely
  talkSet("", false);
}

std::shared_ptr<AudioFeed> AudioEngine::meetingFeedStart() {
  if (!meetFeed_) {
    meetFeed_ = std::make_shared<AudioFeed>("meeting", 1.0);
    publishTable();
  }
  return meetFeed_;
}

void AudioEngine::meetingFeedStop() {
  // The old feed stays in the retired table until the render thread has moved past it.
  meetFeed_.reset();
  publishTable();
}

int AudioEngine::meetingSends() const {
  const Studio* s = host.studio ? host.studio() : nullptr;
  int n = 0;
  for (auto& c : channels) {
    if (Dictionary::str(c->fx, "route") == "monitor" || !Dictionary::boolean(c->fx, "toMeeting", true)) continue;
    const Source* src = s ? s->source(c->id) : nullptr;
    if (src && (src->type == "zoom" || src->type == "qelmeet")) continue;
    ++n;
  }
  return n;
}

void AudioEngine::meetingListen(bool on) {
  if (on == meetingListening) return;
  meetingListening = on;
  if (on) {
    json fx = {{"afv", ""}, {"route", "monitor"}, {"toMeeting", false}, {"toGuests", false}};
    auto c = std::make_shared<AudioChannel>("qel:listen", "Meeting (you hear)", AudioChannel::Kind::media, 1.0, false, fx,
                                            AudioFeed::named("qel:listen"));
    c->hidden = true;
    c->external = true;
    hiddenChannels.push_back(c);
    if (!monitor.on) {
      monitorOnForMeeting = true;
      setMonitor(true);
      std::string text = "Monitor on, so you hear the meeting";
      if (!monitorLabel.empty()) text += " on " + monitorLabel;
      if (onInfo) onInfo(text);
    }
  } else {
    std::erase_if(hiddenChannels, [](auto& c) { return c->id == "qel:listen"; });
    if (monitorOnForMeeting) {
      monitorOnForMeeting = false;
      if (monitor.on) setMonitor(false);
    }
  }
  applyAll();
  publishTable();
  notify();
}
