#include "Output/Settings/Destination.h"

#include <QUuid>
#include <regex>

#include "Helpers/Dictionary.h"
#include "Output/Settings/StreamKeys.h"

namespace {
std::string newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower().toStdString(); }
std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
}  // namespace

namespace Platforms {
const std::vector<Platform>& all() {
  // Ingest hosts are the platforms' published primary servers.
  static const std::vector<Platform> list = {
      {"youtube", "YouTube Live", "rtmp://a.rtmp.youtube.com/live2", "Stream key: YouTube Studio › Go live › Stream.", false},
      {"facebook", "Facebook Live", "rtmps://live-api-s.facebook.com:443/rtmp", "Stream key: Facebook Live Producer › Streaming software.", false},
      {"twitch", "Twitch", "rtmp://live.twitch.tv/app", "Stream key: Twitch › Creator Dashboard › Settings › Stream.", false},
      {"qelwatch", "QEL Watch", "rtmp://ingest.qel.watch/live", "Stream key: QEL Meet → Dashboard → Settings → QEL Watch → Receive a stream from Varnlight.", true},
      {"restream", "Restream", "rtmp://live.restream.io/live", "Stream key: Restream dashboard → Streaming Setup.", true},
      {"kick", "Kick", "", "Kick → Dashboard → Stream Key: paste the Stream URL (rtmps://…) and the key.", true},
      {"tiktok", "TikTok Live", "", "TikTok LIVE Studio or the Live app shows a Server URL and Stream Key when you pick “Streaming software”.", true},
      {"instagram", "Instagram Live", "", "Instagram Live Producer gives a Server URL and Stream Key for each broadcast.", true},
      {"x", "X (Twitter)", "", "X Media Studio → Producer → Create broadcast → Source.", true},
      {"linkedin", "LinkedIn Live", "", "LinkedIn → Events/Live → “Custom stream”: paste the Stream URL and key.", true},
      {"amazon", "Amazon Live", "", "Amazon Live Creator → Stream with encoder.", true},
      {"vimeo", "Vimeo Live", "rtmps://rtmp-global.cloud.vimeo.com:443/live", "Stream key: Vimeo → New → Live event → Stream key.", true},
      {"rumble", "Rumble", "", "Rumble → Go Live → Stream key.", true},
      {"trovo", "Trovo", "rtmp://livepush.trovo.live/live", "Stream key: Trovo Creator Studio → Live setup.", true},
      {"dailymotion", "Dailymotion", "", "Dailymotion Studio → Go live → Stream setup.", true},
      {"custom", "Custom RTMP / SRT", "", "Any rtmp://, rtmps:// or srt:// address.", true},
  };
  return list;
}

const Platform& info(const std::string& id) {
  for (const auto& p : all())
    if (p.id == id) return p;
  return all().back();
}

std::string shortName(const std::string& id) {
  static const std::map<std::string, std::string> names = {
      {"youtube", "YouTube"}, {"facebook", "Facebook"},   {"twitch", "Twitch"}, {"tiktok", "TikTok"},
      {"instagram", "Instagram"}, {"kick", "Kick"}, {"x", "X"}, {"linkedin", "LinkedIn"}};
  auto it = names.find(id);
  return it == names.end() ? std::string() : it->second;
}
}  // namespace Platforms

Destination Destination::fromJSON(const json& j) {
  Destination d;
  d.id = Dictionary::str(j, "id");
  if (d.id.empty()) d.id = newId();
  d.platform = Dictionary::str(j, "platform", "custom");
  d.name = Dictionary::str(j, "name");
  d.url = Dictionary::str(j, "url");
  d.backupUrl = Dictionary::str(j, "backupUrl");
  d.hasKey = Dictionary::boolean(j, "hasKey", false);
  if (j.is_object() && j.contains("key") && j["key"].is_string()) {
    d.keyOverride = j["key"].get<std::string>();
    d.hasKey = !d.keyOverride->empty();
  }
  d.enabled = Dictionary::boolean(j, "enabled", true);
  d.encode = Dictionary::obj(j, "encode");
  d.api = Dictionary::obj(j, "api");
  return d;
}

json Destination::toJSON() const {
  json j = {{"id", id}, {"platform", platform}, {"name", name}, {"url", url},
            {"hasKey", hasKey}, {"enabled", enabled}, {"encode", encode.is_object() ? encode : json::object()}};
  if (api.is_object() && !api.empty()) j["api"] = api;
  if (!backupUrl.empty()) j["backupUrl"] = backupUrl;
  return j;
}

std::string Destination::key() const {
  if (pendingKey) return *pendingKey;
  if (keyOverride) return *keyOverride;
  if (hasKey) return StreamKeys::get(id).value_or("");
  return {};
}

bool Destination::ready() const {
  if (!enabled) return false;
  const auto& p = Platforms::info(platform);
  if (p.manual && p.preset.empty() && !url.empty()) return true;
  return hasKey;
}

std::string Destination::displayName() const { return name.empty() ? Platforms::info(platform).label : name; }

Destination::Target Destination::target(bool backup) const { return targetWithKey(backup, key()); }

Destination::Target Destination::targetWithKey(bool backup, const std::string& rawKey) const {
  std::string server = backup ? backupUrl : (url.empty() ? Platforms::info(platform).preset : url);
  static const std::regex ws("^\\s+|\\s+$"), slashes("/+$"), anyWs("\\s+"),
      scheme("^rtmps?://", std::regex::icase), prefix("^rtmps?://[^/]+/(?:[^/]+/)?", std::regex::icase),
      lead("^/+");
  server = std::regex_replace(std::regex_replace(server, ws, ""), slashes, "");
  std::string k = std::regex_replace(rawKey, anyWs, "");
  if (std::regex_search(k, scheme)) k = std::regex_replace(k, prefix, "", std::regex_constants::format_first_only);
  k = std::regex_replace(k, lead, "");
  Target t;
  t.base = server;
  t.key = k;
  if (lower(server).rfind("srt://", 0) == 0) t.url = server;
  else t.url = k.empty() ? server : server + "/" + k;
  return t;
}
