// Making and removing channels of each kind, naming remote people's channels and keeping the
// stored strip order.
#include <algorithm>
#include <regex>

#include "Audio/AudioEngine.h"
#include "Helpers/StudioId.h"

AudioEngine::ChannelPtr AudioEngine::makeMic(const json& r) {
  std::string id = Dictionary::str(r, "id");
  static const std::regex deviceCode(R"(\s*\([0-9a-fA-F]{4}:[0-9a-fA-F]{4}\)$)");
  std::string name = std::regex_replace(Dictionary::str(r, "name", "Microphone"), deviceCode, "");
  auto c = std::make_shared<AudioChannel>(id, name, AudioChannel::Kind::mic, Dictionary::num(r, "gain", 1),
                                          Dictionary::boolean(r, "mute", false), Dictionary::obj(r, "fx"),
                                          std::make_shared<AudioFeed>("mic:" + id, 1.5));
  c->saved = r;
  return c;
}

AudioEngine::ChannelPtr AudioEngine::makeMusic(const json& r) {
  std::string id = Dictionary::str(r, "id");
  auto c = std::make_shared<AudioChannel>(id, Dictionary::str(r, "name", "Music"), AudioChannel::Kind::music,
                                          Dictionary::num(r, "gain", 0.5), Dictionary::boolean(r, "mute", false),
                                          Dictionary::obj(r, "fx"), std::make_shared<AudioFeed>("music:" + id, 1.5));
  c->saved = r;
  return c;
}

std::string AudioEngine::channelName(const Source& s) const {
  auto named = guestNames.find(s.id);
  if (named != guestNames.end() && !named->second.empty()) return named->second;
  if (s.type != "screen" || Dictionary::boolean(s.raw, "android", false)) return s.name;
  std::string lower = s.name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return lower.find("zoom") != std::string::npos ? "Zoom (shared sound)" : "Shared sound";
}

void AudioEngine::addGuest(const Source& s, std::shared_ptr<AudioFeed> feed) {
  json fx = Dictionary::obj(s.raw, "fx");
  if (s.type == "screen" && !fx.contains("toMeeting")) fx["toMeeting"] = Dictionary::boolean(s.raw, "soundToMeeting", false);
  auto c = std::make_shared<AudioChannel>(s.id, channelName(s), AudioChannel::Kind::guest, s.gain, s.mute, fx, std::move(feed));
  applyChannel(*c);
  channels.push_back(c);
}

void AudioEngine::feedAppeared(const std::shared_ptr<AudioFeed>& feed) {
  if (!feed || channel(feed->id)) return;
  const Source* s = studio.source(feed->id);
  if (!s) return;
  static const std::set<std::string> kinds = {"ndi", "bminput", "guest", "zoom", "qelmeet", "screen"};
  if (!kinds.count(s->type) && !(s->type == "camera" && Dictionary::boolean(s->raw, "phone", false))) return;
  addGuest(*s, feed);
  sortChannels();
  publishTable();
  notify();
}

void AudioEngine::setGuestName(const std::string& id, const std::string& name) {
  auto known = guestNames.find(id);
  if ((known == guestNames.end() ? std::string() : known->second) == name) return;
  if (name.empty()) guestNames.erase(id);
  else guestNames[id] = name;
  auto c = channel(id);
  const Source* s = studio.source(id);
  if (!c || c->kind != AudioChannel::Kind::guest || !s) return;
  std::string n = channelName(*s);
  if (n == c->name) return;
  c->name = n;
  notify();
}

void AudioEngine::removeGuestChannel(const std::string& id) {
  auto it = std::find_if(channels.begin(), channels.end(),
                         [&](auto& c) { return c->id == id && c->kind == AudioChannel::Kind::guest; });
  if (it == channels.end()) return;
  if (saveTimer_.active()) commit();
  channels.erase(it);
  AudioFeed::unregister(id);
  publishTable();
  applyMonitorGains(0.02f);
  notify();
}

AudioEngine::ChannelPtr AudioEngine::addPlayerChannel(const std::string& id, const std::string& name, double gain,
                                                      const std::string& afv, bool strip, bool monitorOnly) {
  if (auto c = channel(id); c && c->external) {
    c->name = name;
    c->core->feed->flushRequest = true;  // drop what is left of the previous media
    notify();
    return c;
  }
  json fx = {{"afv", afv}};
  if (!strip || monitorOnly) {
    fx["toMeeting"] = false;
    fx["toGuests"] = false;
  }
  if (monitorOnly) fx["route"] = "monitor";
  auto c = std::make_shared<AudioChannel>(id, name, AudioChannel::Kind::media, gain, false, fx,
                                          std::make_shared<AudioFeed>("player:" + id, 1.5));
  c->external = true;
  c->hidden = !strip;
  applyChannel(*c);
  if (strip) {
    channels.push_back(c);
    sortChannels();
  } else {
    hiddenChannels.push_back(c);
  }
  publishTable();
  notify();
  return c;
}

void AudioEngine::removePlayerChannel(const std::string& id) {
  size_t before = channels.size() + hiddenChannels.size();
  std::erase_if(channels, [&](auto& c) { return c->id == id && c->external; });
  std::erase_if(hiddenChannels, [&](auto& c) { return c->id == id; });
  if (channels.size() + hiddenChannels.size() == before) return;
  publishTable();
  notify();
}

std::shared_ptr<AudioFeed> AudioEngine::padsFeed() {
  if (auto c = channel("pads"); c && c->external) return c->core->feed;
  auto c = std::make_shared<AudioChannel>("pads", "Pads & sounds", AudioChannel::Kind::media, 0.8, false,
                                          json{{"afv", ""}}, std::make_shared<AudioFeed>("pads", 1.0));
  c->external = true;
  applyChannel(*c);
  channels.push_back(c);
  sortChannels();
  publishTable();
  notify();
  return c->core->feed;
}

void AudioEngine::removeChannel(const std::string& id) {
  auto it = std::find_if(channels.begin(), channels.end(), [&](auto& c) { return c->id == id; });
  if (it == channels.end()) return;
  if ((*it)->kind != AudioChannel::Kind::mic && (*it)->kind != AudioChannel::Kind::music) return;
  channels.erase(it);
  publishTable();
  applyMonitorGains(0.02f);
  notify();
  scheduleSave();
}

void AudioEngine::sortChannels() {
  if (order.empty()) return;
  std::map<std::string, size_t> first;
  for (size_t i = 0; i < order.size(); ++i) first.emplace(order[i], i);
  std::vector<std::pair<size_t, ChannelPtr>> keyed;
  for (size_t i = 0; i < channels.size(); ++i) {
    auto it = first.find(channels[i]->id);
    keyed.push_back({it != first.end() ? it->second : i + order.size(), channels[i]});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) channels[i] = keyed[i].second;
}
