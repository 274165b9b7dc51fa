// Keeping the channel set in line with the show, the alternative stream mixes, who is heard
// in the monitor, and sleeping channels.
#include "Audio/AudioEngine.h"

namespace {
bool fromMeeting(const Source* s) { return s && (s->type == "zoom" || s->type == "qelmeet"); }
}  // namespace

void AudioEngine::sync(const Studio& show) {
  studio = show;
  std::set<std::string> ids;
  for (auto& s : studio.sources) ids.insert(s.id);
  size_t before = channels.size();
  std::erase_if(channels, [&](const ChannelPtr& c) {
    if ((c->kind != AudioChannel::Kind::media && c->kind != AudioChannel::Kind::guest) || c->external) return false;
    const Source* s = studio.source(c->id);
    return !ids.count(c->id) || (s && Dictionary::boolean(s->raw, "keyBg", false));
  });
  bool changed = channels.size() != before;
  for (auto& c : channels) {
    std::string afv = Dictionary::str(c->fx, "afv");
    if (afv.empty() || ids.count(afv) || c->external) continue;
    c->fx["afv"] = "";
    c->afvG = -1;
    applyChannel(*c);
    changed = true;
  }
  for (auto& s : studio.sources) {
    if ((s.type != "video" && s.type != "audio") || Dictionary::boolean(s.raw, "keyBg", false) || channel(s.id)) continue;
    json fx = Dictionary::obj(s.raw, "fx");
    if (!fx.contains("afv")) fx["afv"] = s.id;
    auto c = std::make_shared<AudioChannel>(s.id, s.name, AudioChannel::Kind::media, s.gain, s.mute, fx, AudioFeed::named(s.id));
    applyChannel(*c);
    channels.push_back(c);
    changed = true;
  }
  for (auto& c : channels) {
    if ((c->kind != AudioChannel::Kind::media && c->kind != AudioChannel::Kind::guest) || c->external) continue;
    const Source* s = studio.source(c->id);
    if (!s) continue;
    std::string name = c->kind == AudioChannel::Kind::guest ? channelName(*s) : s->name;
    if (name != c->name) {
      c->name = name;
      changed = true;
    }
  }
  if (changed) {
    sortChannels();
    publishTable();
    notify();
  }
}

void AudioEngine::syncMixes() { syncMixes(host.destinations ? host.destinations() : std::vector<std::string>{}); }

void AudioEngine::syncMixes(const std::vector<std::string>& destinations) {
  std::vector<std::string> keys = {"rec"};
  keys.insert(keys.end(), destinations.begin(), destinations.end());
  std::map<std::string, int> assign;
  std::map<int, std::set<std::string>> exclusions;
  int next = 1;
  for (auto& key : keys) {
    std::set<std::string> set;
    for (auto* list : {&channels, &hiddenChannels})
      for (auto& c : *list) {
        auto notTo = c->fx.find("notTo");
        if (notTo == c->fx.end() || !notTo->is_array()) continue;
        bool allText = std::all_of(notTo->begin(), notTo->end(), [](const json& v) { return v.is_string(); });
        if (allText && std::find(notTo->begin(), notTo->end(), json(key)) != notTo->end()) set.insert(c->id);
      }
    if (set.empty()) {
      assign[key] = 0;
      continue;
    }
    auto same = std::find_if(exclusions.begin(), exclusions.end(), [&](auto& e) { return e.second == set; });
    if (same != exclusions.end()) {
      assign[key] = same->first;
    } else if (next < 4) {
      exclusions[next] = set;
      assign[key] = next++;
    } else {
      assign[key] = 0;
      if (host.outputLog) host.outputLog("Routing: more than 3 different stream mixes; " + key + " takes the main mix", true);
    }
  }
  mixAssign = assign;
  mixExclusions = exclusions;
  int bits = 0;
  for (auto& [k, set] : exclusions) bits |= 1 << (k - 1);
  mixer.altInUse = bits;
  applyAll();
  if (host.mixesChanged) host.mixesChanged(mixAssign);
}

uint8_t AudioEngine::mixMask(const AudioChannel& c) const {
  uint8_t mask = 1;
  for (auto& [k, set] : mixExclusions)
    if (k >= 1 && k <= 7 && !set.count(c.id)) mask |= uint8_t(1 << k);
  return mask;
}

bool AudioEngine::hears(AudioChannel& c) {
  c.pvwTap = false;
  if (meetingListening) {
    const Studio* s = host.studio ? host.studio() : nullptr;
    const Source* src = s ? s->source(c.id) : nullptr;
    if (fromMeeting(src) && c.id != "qel:listen") return false;
  }
  if (c.kind == AudioChannel::Kind::mic) {
    if (monitor.voice == "auto") {
      if (monitorOwnSpeakers || monitorIsMicMixer) return false;
    } else if (monitor.voice != "in") {
      return false;
    }
  }
  return !nativeVideos.count(c.id);
}

void AudioEngine::applyChannel(AudioChannel& c) {
  ChannelFx::Context ctx;
  ctx.hears = hears(c);
  ctx.mixMask = mixMask(c);
  const Studio* s = host.studio ? host.studio() : nullptr;
  ctx.fromMeeting = s && fromMeeting(s->source(c.id));
  c.apply(ctx);
}

void AudioEngine::applyAll() {
  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list) applyChannel(*c);
}

void AudioEngine::applySleep(bool notifyChange) {
  std::string active = host.activeSide ? host.activeSide() : "";
  const Studio* engineStudio = host.studio ? host.studio() : nullptr;
  const Studio& show = engineStudio ? *engineStudio : studio;
  bool changed = false;
  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list) {
      bool asleep = false;
      if (!active.empty()) {
        std::string side;
        if (const Source* s = show.source(c->id)) side = host.sideOf ? host.sideOf(*s) : "both";
        else {
          std::string owner = Dictionary::str(c->saved, "owner");
          side = owner == "streamer" || owner == "studio" ? owner
                 : Dictionary::boolean(c->saved, "studioOnly", false) ? "studio"
                                                                       : "both";
        }
        asleep = side != "both" && side != active;
      }
      if (asleep != c->asleep) {
        c->asleep = asleep;
        c->updateFader();
        changed = true;
      }
    }
  if (notifyChange && changed) notify();
}

void AudioEngine::checkMicMixer() {
  mixerCheckedAt = now();
  std::set<std::string> mics;
  for (auto& c : channels) {
    if (c->kind != AudioChannel::Kind::mic) continue;
    std::string dev = Dictionary::str(c->saved, "deviceId");
    if (!dev.empty()) mics.insert(AudioDevices::hardware(dev));
  }
  bool isMixer = !monitorUID.empty() && mics.count(AudioDevices::hardware(monitorUID));
  if (isMixer == monitorIsMicMixer) return;
  monitorIsMicMixer = isMixer;
  applyAll();
  notify();
}
