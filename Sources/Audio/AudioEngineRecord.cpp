// The show's audio record: loading it into the mixer and writing the mixer back into the show.
#include <cmath>
#include <cstdlib>

#include "Audio/AudioActions.h"
#include "Audio/AudioEngine.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Model/ShowStore.h"
#include "Platform/Log/Log.h"

namespace {
const char* kNotNative =
    "This show’s monitor was set in Varnlight Studio (the other app), so it is off here: it would play the whole "
    "mix a second time on this computer’s output. Pick its output and turn it on here to hear it.";
const char* kMissing =
    "The monitor output saved with this show is not on this computer, so the monitor is off. Pick an output and turn "
    "it on to hear it.";

// A stored percentage; anything not finite reads as 100 %, and gains stay within 0…4.
double percent(const json& rec, const char* key) { return Num::clamp(Dictionary::num(rec, key, 100) / 100, 0, 4, 1); }

int64_t storedPercent(double gain) {
  auto v = Num::toInt(std::round(gain * 100));
  return v ? *v : 100;
}

bool textList(const json& v) {
  if (!v.is_array()) return false;
  for (auto& e : v)
    if (!e.is_string()) return false;
  return true;
}
}  // namespace

void AudioEngine::load(const Studio& show) {
  loading_ = true;
  loads += 1;
  if (!actionsInstalled) {
    actionsInstalled = true;
    AudioActions::install();
  }
  studio = show;

  std::vector<ChannelPtr> keptHidden, kept;
  for (auto& c : hiddenChannels)
    if (c->hidden) keptHidden.push_back(c);
  for (auto& c : channels)
    if (c->external) {
      kept.push_back(c);
      if (c->hidden) keptHidden.push_back(c);
    }
  hiddenChannels = keptHidden;
  channels = kept;

  json rec = Dictionary::obj(studio.raw, "audio");
  loadedAudio = rec;
  masterGain = percent(rec, "master");
  meetGain = percent(rec, "meet");
  limiter = Dictionary::boolean(rec, "limiterV2", false) && Dictionary::boolean(rec, "limiter", false);
  mixer.limOn = limiter;
  loudGuard = false;
  loudTarget = Num::clamp(Dictionary::num(Dictionary::obj(rec, "loudGuard"), "target", -16), -70, 0, -16);
  guardDb = 0;
  mixer.agcT = 1;
  protect = {};
  if (Dictionary::boolean(rec, "protectV2", false)) {
    json p = Dictionary::obj(rec, "protect");
    protect.speakers = Dictionary::boolean(p, "speakers", false);
    protect.feedback = Dictionary::boolean(p, "feedback", false);
  }
  mixer.anaOn = protect.feedback;

  json mon = Dictionary::obj(rec, "monitor");
  monitor.on = Dictionary::boolean(mon, "on", false);
  monitor.deviceId = Dictionary::str(mon, "deviceId");
  monitor.level = Num::clamp(Dictionary::num(mon, "level", 0.8), 0, 4, 0.8);
  monitor.voice = Dictionary::str(mon, "voice", "auto");
  if (monitor.voice != "auto" && monitor.voice != "in" && monitor.voice != "out")
    monitor.voice = Dictionary::boolean(mon, "ownMic", false) ? "in" : "auto";
  monitor.pvwDevice = Dictionary::str(mon, "pvwDevice");
  monitorNote.clear();
  monitorHeldOn = false;
  bool native = Dictionary::boolean(mon, "native", false);
  auto holdOff = [&](const std::string& note) {
    monitor.on = false;
    monitorHeldOn = true;
    monitorNote = note;
  };
  if (monitor.on) {
    bool found = false;
    for (auto& d : AudioDevices::outputs(backend())) found = found || (!monitor.deviceId.empty() && d.uid == monitor.deviceId);
    if ((ShowStore::imported() && loads == 1) || !native) holdOff(kNotNative);
    else if (!monitor.deviceId.empty() && !found) holdOff(kMissing);
    const char* testMonitor = std::getenv("VL_MONITOR_TEST");
    if (monitor.on && DataRoot::isTest() && (!testMonitor || !*testMonitor)) {
      holdOff("Monitor off in a test run");
      Log::line("audio: Monitor off in a test run (saved on)");
    }
  }
  monitorNative = native;

  order.clear();
  if (textList(rec.value("order", json())))
    for (auto& id : rec["order"]) order.push_back(id.get<std::string>());

  json inputs = Dictionary::arr(rec, "inputs");
  for (auto& e : Dictionary::arr(rec, "inputChannels")) inputs.push_back(e);
  for (auto& r : inputs)
    if (!Dictionary::str(r, "id").empty()) channels.push_back(makeMic(r));
  for (auto& r : Dictionary::arr(rec, "music"))
    if (!Dictionary::str(r, "id").empty()) channels.push_back(makeMusic(r));

  for (auto& s : studio.sources) {
    if ((s.type != "video" && s.type != "audio") || Dictionary::boolean(s.raw, "keyBg", false) || channel(s.id)) continue;
    json fx = Dictionary::obj(s.raw, "fx");
    if (!fx.contains("afv")) fx["afv"] = s.id;
    channels.push_back(std::make_shared<AudioChannel>(s.id, s.name, AudioChannel::Kind::media, s.gain, s.mute, fx,
                                                      AudioFeed::named(s.id)));
  }
  for (auto& s : studio.sources) {
    bool captured = s.type == "ndi" || s.type == "bminput" || s.type == "screen" ||
                    (s.type == "camera" && Dictionary::boolean(s.raw, "phone", false));
    if (!captured || channel(s.id)) continue;
    auto feed = AudioFeed::existing(s.id);
    if (feed && feed->everPushed.load()) addGuest(s, feed);
  }

  sortChannels();
  applyAll();
  publishTable();
  mixer.masterT = float(masterGain);
  mixer.meetT = float(meetGain);
  mixer.monLevT = monitor.on ? float(monitor.level * (monDimmed ? 0.18 : 1)) : 0.0f;
  startOutput(false, false);
  start();
  notify();
  syncMixes();
  loading_ = false;
}

json AudioEngine::mixOrderJSON() const {
  json out = json::array();
  for (auto& id : order) out.push_back(id);
  for (auto& c : channels)
    if (std::find(order.begin(), order.end(), c->id) == order.end()) out.push_back(c->id);
  return out;
}

json AudioEngine::audioJSON() const {
  json a = loadedAudio.is_object() ? loadedAudio : json::object();
  a["master"] = storedPercent(masterGain);
  a["meet"] = storedPercent(meetGain);
  a["limiter"] = limiter;
  a["limiterV2"] = true;
  a["loudGuard"] = {{"on", loudGuard}, {"target", loudTarget}};
  a["protect"] = {{"speakers", protect.speakers}, {"feedback", protect.feedback}};
  a["protectV2"] = true;
  a["order"] = mixOrderJSON();

  json mon = Dictionary::obj(loadedAudio, "monitor");
  mon["on"] = monitor.on || monitorHeldOn;
  mon["deviceId"] = monitor.deviceId;
  mon["level"] = monitor.level;
  mon["voice"] = monitor.voice;
  if (monitor.pvwDevice.empty()) mon.erase("pvwDevice");
  else mon["pvwDevice"] = monitor.pvwDevice;
  if (monitorNative) mon["native"] = true;
  else mon.erase("native");
  mon.erase("ownMic");
  a["monitor"] = mon;

  auto entry = [](const AudioChannel& c) {
    json e = c.saved.is_object() ? c.saved : json::object();
    e["id"] = c.id;
    e["name"] = c.name;
    e["gain"] = c.gain;
    e["mute"] = c.mute;
    e["fx"] = c.fx;
    return e;
  };
  json inputs = json::array(), music = json::array();
  for (auto& c : channels) {
    if (c->kind == AudioChannel::Kind::mic) {
      std::string dev = Dictionary::str(c->saved, "dev");
      if (!dev.empty() && dev != c->id) continue;
      json e = entry(*c);
      if (!e.contains("deviceId")) e["deviceId"] = "";
      inputs.push_back(e);
    } else if (c->kind == AudioChannel::Kind::music && !c->external) {
      music.push_back(entry(*c));
    }
  }
  a["inputs"] = inputs;
  a.erase("inputChannels");
  a["music"] = music;
  return a;
}

void AudioEngine::commit() {
  saveTimer_.stop();
  if (!host.edit) return;
  json audio = audioJSON();
  struct Per {
    double gain;
    bool mute;
    json fx;
  };
  std::map<std::string, Per> per;
  for (auto& c : channels)
    if ((c->kind == AudioChannel::Kind::media || c->kind == AudioChannel::Kind::guest) && !c->external)
      per[c->id] = {c->gain, c->mute, c->fx};
  host.edit([&](Studio& s) {
    s.raw["audio"] = audio;
    for (auto& src : s.sources) {
      auto it = per.find(src.id);
      if (it == per.end()) continue;
      static const std::set<std::string> kinds = {"video", "guest", "zoom", "qelmeet", "ndi", "bminput", "screen"};
      if (!kinds.count(src.type) && !(src.type == "camera" && Dictionary::boolean(src.raw, "phone", false))) continue;
      src.gain = it->second.gain;
      src.mute = it->second.mute;
      src.raw["gain"] = it->second.gain;
      src.raw["mute"] = it->second.mute;
      src.raw["fx"] = it->second.fx;
      if (src.type == "screen") src.raw["soundToMeeting"] = Dictionary::boolean(it->second.fx, "toMeeting", true);
    }
  });
  loadedAudio = audio;
}

void AudioEngine::scheduleSave() {
  if (loading_) return;
  saveTimer_.once(0.5, [this] { commit(); });
}
