// Channel controls and the master settings. Every value from outside (panels, the phone
// remote, crew commands, show files) is checked here: not finite means "not given", and gains
// stay within 0…4.
#include <algorithm>

#include "Audio/AudioEngine.h"
#include "Helpers/Num.h"
#include "Model/AppSettings.h"

AudioEngine::ChannelPtr AudioEngine::channel(const std::string& id) const {
  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list)
      if (c->id == id) return c;
  return nullptr;
}

void AudioEngine::setGain(const std::string& id, double gain) {
  if (auto c = channel(id); c && Num::within(gain, -1e300, 1e300)) {
    c->gain = ChannelFx::gain(gain, c->gain);
    c->updateFader();
  }
  scheduleSave();
}

void AudioEngine::setMute(const std::string& id, bool mute, bool follow) {
  auto c = channel(id);
  if (!c) return;
  c->mute = mute;
  c->updateFader();
  if (follow && c->kind == AudioChannel::Kind::mic) {
    auto mics = switchMics();
    if (std::find(mics.begin(), mics.end(), c) != mics.end()) {
      bool allMuted = std::all_of(mics.begin(), mics.end(), [](auto& m) { return m->mute; });
      if (allMuted != AppSettings::shared().uiBool("micMuted", false)) AppSettings::shared().set({"ui", "micMuted"}, json(allMuted));
    }
  }
  notify();
  scheduleSave();
}

void AudioEngine::applyMicMute() {
  bool muted = AppSettings::shared().uiBool("micMuted", false);
  for (auto& c : switchMics()) {
    if (c->mute == muted) continue;
    c->mute = muted;
    c->updateFader();
    notify();
    scheduleSave();
  }
}

// While the Studio and Streamer views are separate, the microphones that belong to the
// Studio view alone are left out.
std::vector<AudioEngine::ChannelPtr> AudioEngine::switchMics() const {
  bool separate = AppSettings::shared().ui("linkViews") == json(false);
  std::vector<ChannelPtr> mics;
  for (auto& c : channels) {
    if (c->kind != AudioChannel::Kind::mic || c->hidden) continue;
    std::string owner = Dictionary::str(c->saved, "owner");
    const json& only = c->saved.contains("studioOnly") ? c->saved["studioOnly"] : json();
    bool studioOnly = only == json(true) || (only.is_number() && only.get<double>() != 0);
    bool studioOwned = owner == "studio" || (owner != "streamer" && studioOnly);
    if (separate && studioOwned) continue;
    mics.push_back(c);
  }
  return mics;
}

void AudioEngine::setFx(const std::string& id, const json& patch) {
  auto c = channel(id);
  if (!c || !patch.is_object()) return;
  for (auto it = patch.begin(); it != patch.end(); ++it) c->fx[it.key()] = it.value();
  json& eq = c->fx["eq"];
  if (eq.is_object() && eq["bands"].is_array() && eq["bands"].size() == 6) {
    json& bands = eq["bands"];
    if (!patch.contains("eq")) {
      if (patch.contains("hpf")) bands[0]["on"] = Dictionary::boolean(patch, "hpf", false);
      const char* flat[] = {"low", "mid", "high"};
      int at[] = {1, 3, 5};
      for (int k = 0; k < 3; ++k)
        if (patch.contains(flat[k])) bands[size_t(at[k])]["g"] = Dictionary::num(patch, flat[k], 0);
    }
    c->fx["hpf"] = Dictionary::str(bands[0], "type") == "lowcut" && Dictionary::boolean(bands[0], "on", true);
    c->fx["low"] = Dictionary::num(bands[1], "g", 0);
    c->fx["mid"] = Dictionary::num(bands[3], "g", 0);
    c->fx["high"] = Dictionary::num(bands[5], "g", 0);
  }
  if (patch.contains("afv")) {
    c->afvOn.reset();
    c->afvG = -1;
  }
  if (patch.contains("notTo")) syncMixes();
  applyChannel(*c);
  notify();
  scheduleSave();
}

void AudioEngine::resetChannel(const std::string& id) {
  auto c = channel(id);
  if (!c) return;
  json fx = ChannelFx::studioFxDefault();
  if (c->kind != AudioChannel::Kind::media) fx["afv"] = "";
  else if (c->external) fx["afv"] = Dictionary::str(c->fx, "afv");
  else fx["afv"] = c->id;
  const Source* s = studio.source(c->id);
  fx["toMeeting"] = !(s && s->type == "screen");
  fx["eq"] = ChannelFx::eqDefault(fx);
  fx["compCfg"] = {{"threshold", -24}, {"ratio", 4}, {"attack", 5}, {"release", 200}, {"knee", 12}, {"makeup", 0}};
  c->fx = fx;
  c->afvOn.reset();
  c->afvG = -1;
  applyChannel(*c);
  notify();
  scheduleSave();
}

void AudioEngine::move(const std::string& id, const std::string& to, bool after) {
  auto from = std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c->id == id; });
  if (from == channels.end() || id == to) return;
  auto moving = *from;
  channels.erase(from);
  auto target = std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c->id == to; });
  if (target == channels.end()) channels.push_back(moving);
  else channels.insert(after ? target + 1 : target, moving);
  order.clear();
  for (auto& c : channels) order.push_back(c->id);
  publishTable();
  notify();
  scheduleSave();
}

void AudioEngine::setMasterGain(double gain) {
  masterGain = ChannelFx::gain(gain, masterGain);
  mixer.masterT = float(masterGain);
  notify();
  scheduleSave();
}

void AudioEngine::setMeetGain(double gain) {
  meetGain = ChannelFx::gain(gain, meetGain);
  mixer.meetT = float(meetGain);
  notify();
  scheduleSave();
}

void AudioEngine::setLimiter(bool on) {
  limiter = on || loudGuard;
  mixer.limOn = limiter;
  notify();
  scheduleSave();
}

void AudioEngine::setLoudGuard(bool, std::optional<double> target) {
  loudGuard = false;
  if (target && std::isfinite(*target)) loudTarget = std::clamp(*target, -24.0, -9.0);
  guardDb = 0;
  mixer.guardT = 1;
  notify();
  scheduleSave();
}

void AudioEngine::resetLoudness() { loudness.reset(); }
