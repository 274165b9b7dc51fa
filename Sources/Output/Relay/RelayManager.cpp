#include "Output/Relay/RelayManager.h"

#include <signal.h>

#include <cmath>
#include <regex>

#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Output/FFmpeg.h"
#include "Output/FFmpegFeed.h"
#include "Output/Relay/SecretMask.h"

namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
// A number from the destination record, kept inside a sane range (else the default).
int setting(const json& encode, const std::string& key, double def, double lo, double hi) {
  double v = Dictionary::num(encode, key, def);
  return int(Num::within(v, lo, hi).value_or(def));
}
}  // namespace

std::string RelayManager::text(Status s) {
  switch (s) {
    case Status::waiting: return "waiting";
    case Status::connecting: return "connecting";
    case Status::live: return "live";
    case Status::reconnecting: return "reconnecting";
    case Status::failed: return "failed";
  }
  return "waiting";
}

std::optional<RelayManager::Status> RelayManager::statusFrom(const std::string& s) {
  for (auto st : {Status::waiting, Status::connecting, Status::live, Status::reconnecting, Status::failed})
    if (text(st) == s) return st;
  return std::nullopt;
}

RelayManager::Entry::Entry(Destination d) : dest(std::move(d)), startedAt(Clock::shared().now()), lastGrow(Clock::shared().now()) {}

RelayManager::RelayManager() {
  startFeed = [](const std::string& p, const std::vector<std::string>& args, const std::string& url, int w, int h) {
    return FFmpegFeed::start(p, args, w, h, {}, url);
  };
  program = [](const std::string& url) { return FFmpeg::pathFor(url); };
}

RelayManager::~RelayManager() {
  alive_.reset();  // callbacks test whether the token still exists
  for (auto& [id, e] : items_)
    if (e->feed) e->feed->terminate(SIGINT);
}

void RelayManager::changed() {
  if (onChange) onChange();
}

void RelayManager::log(const std::string& id, const std::string& line, bool error) {
  if (onLog) onLog(id, line, error);
}

std::shared_ptr<RelayManager::Entry> RelayManager::entry(const std::string& id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<FFmpegFeed>> RelayManager::feedsCopy() const {
  std::lock_guard<std::mutex> hold(feedLock_);
  return feeds_;
}

bool RelayManager::hasFeeds() const {
  std::lock_guard<std::mutex> hold(feedLock_);
  return !feeds_.empty();
}

int RelayManager::liveCount() const {
  int n = 0;
  for (auto& [id, e] : items_) n += e->status == Status::live;
  return n;
}

void RelayManager::want(const Destination& d) {
  if (auto e = entry(d.id)) {
    e->dest = d;  // the running attempt keeps its address; the next one uses this record
    return;
  }
  auto e = std::make_shared<Entry>(d);
  items_[d.id] = e;
  order_.push_back(d.id);
  spawn(e);
  changed();
}

void RelayManager::unwant(const std::string& id) {
  auto e = entry(id);
  if (!e) return;
  e->stopping = true;
  e->timer.stop();
  e->watch.stop();
  items_.erase(id);
  order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
  if (e->feed) e->feed->stop(1.5);
  e->feed.reset();
  syncFeeds();
  log(id, "Stopped", false);
  changed();
}

void RelayManager::syncFeeds() {
  std::vector<std::shared_ptr<FFmpegFeed>> list;
  for (const auto& id : order_)
    if (auto e = entry(id); e && e->feed) list.push_back(e->feed);
  std::lock_guard<std::mutex> hold(feedLock_);
  feeds_ = std::move(list);
}

bool RelayManager::streamAddress(const std::string& url) {
  static const std::regex ok("^(rtmps?|srt)://[^\\s/?#]+.*$", std::regex::icase);
  return std::regex_match(url, ok);
}

std::vector<std::string> RelayManager::outputArgs(const json& encode, const std::string& url) {
  std::vector<std::string> a;
  if (Dictionary::str(encode, "mode") != "transcode") {
    a = {"-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "160k", "-ar", "48000"};
  } else {
    bool vertical = Dictionary::str(encode, "layout") == "vertical";
    int fps = setting(encode, "fps", 30, 1, 60);
    int height = setting(encode, "height", vertical ? 1280 : 720, 144, 2160) / 2 * 2;
    int kbps = setting(encode, "bitrate", 4000, 100, 50000);
    std::string filter = vertical ? "crop=trunc(min(iw\\,ih*9/16)/2)*2:ih,scale=-2:" + std::to_string(height)
                                  : "scale=-2:" + std::to_string(height);
    filter += ",format=yuv420p,setparams=range=tv:colorspace=bt709:color_primaries=bt709:color_trc=bt709";
    a = {"-map", "0:v", "-map", "1:a", "-vf", filter, "-r", std::to_string(fps),
         "-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency",
         "-b:v", std::to_string(kbps) + "k", "-maxrate", std::to_string(int64_t(kbps * 1.1)) + "k",
         "-bufsize", std::to_string(2 * kbps) + "k", "-g", std::to_string(2 * fps),
         "-pix_fmt", "yuv420p", "-profile:v", "high", "-c:a", "aac", "-b:a", "128k", "-ar", "48000"};
  }
  // Every packet goes to the pipe at once: the network leg sends what it reads.
  if (lower(url).rfind("srt://", 0) == 0) a.insert(a.end(), {"-flush_packets", "1", "-f", "mpegts"});
  else a.insert(a.end(), {"-flvflags", "no_duration_filesize", "-flush_packets", "1", "-f", "flv"});
  a.push_back(FFmpegFeed::streamPipe);
  return a;
}

void RelayManager::fail(const std::shared_ptr<Entry>& e, const std::string& error, bool logIt) {
  e->status = Status::failed;
  e->error = error;
  if (logIt) log(e->dest.id, error, true);
  changed();
}

void RelayManager::spawn(const std::shared_ptr<Entry>& e) {
  e->serverSaid.clear();
  if (!hasInput()) {
    e->status = Status::waiting;
    e->error.clear();
    changed();
    return;
  }
  bool backup = e->onBackup && !e->dest.backupUrl.empty();
  auto t = e->dest.target(backup);
  if (t.base.empty()) return fail(e, "Missing server URL", true);
  if (!streamAddress(t.url))
    return fail(e, "This address is not a streaming server. Use an rtmp://, rtmps:// or srt:// address.", true);
  if (backup) log(e->dest.id, "Trying the backup server", false);
  auto prog = program(t.url);
  if (!prog) return fail(e, "ffmpeg is missing or not executable", false);
  auto [w, h] = size();
  e->status = Status::connecting;
  e->stopping = e->parking = false;
  e->startedAt = Clock::shared().now();
  e->bitrate = e->fps = e->speed = 0;
  e->bytes = 0;
  auto feed = startFeed(*prog, outputArgs(e->dest.encode, t.url), t.url, w, h);
  if (!feed) {
    e->error = "ffmpeg failed to start";
    log(e->dest.id, e->error, true);
    exited(e, nullptr, -1);
    return;
  }
  e->feed = feed;
  feed->mix = mixFor(e->dest.id);
  std::vector<std::string> hidden = SecretMask::expand({t.key, t.url, e->dest.backupUrl});
  std::weak_ptr<Entry> we = e;
  std::weak_ptr<bool> alive = alive_;
  const FFmpegFeed* raw = feed.get();
  feed->onProgress = [this, we, alive, raw](const std::map<std::string, std::string>& report) {
    auto e = we.lock();
    if (!alive.lock() || !e || e->feed.get() != raw) return;
    progress(e, report);
  };
  feed->onLine = [this, we, alive, hidden](const std::string& line) {
    auto e = we.lock();
    if (alive.lock() && e) logLine(e, hidden, line);
  };
  feed->onExit = [this, we, alive, raw](int code) {
    auto e = we.lock();
    if (alive.lock() && e) exited(e, raw, code);
  };
  syncFeeds();
  e->lastBytes = 0;
  e->lastGrow = Clock::shared().now();
  e->watch.repeat(watchEvery, [this, we, raw] {
    if (auto e = we.lock()) checkStall(e, raw);
  });
  changed();
}

void RelayManager::progress(const std::shared_ptr<Entry>& e, const std::map<std::string, std::string>& report) {
  auto get = [&](const std::string& k) {
    auto it = report.find(k);
    return it == report.end() ? std::string() : it->second;
  };
  auto number = [](std::string s, const std::string& drop) {
    for (size_t at; (at = s.find(drop)) != std::string::npos;) s.erase(at, drop.size());
    auto b = s.find_first_not_of(" \t"), en = s.find_last_not_of(" \t");
    s = b == std::string::npos ? "" : s.substr(b, en - b + 1);
    auto v = Num::parse(s);
    return v && std::isfinite(*v) ? *v : 0.0;
  };
  e->bitrate = number(get("bitrate"), "kbits/s");
  e->fps = number(get("fps"), "\x01");
  e->speed = number(get("speed"), "x");
  e->bytes = Num::parseCount(get("total_size"), 0, INT64_MAX).value_or(0);
  if (e->bytes > e->lastBytes) {
    e->lastBytes = e->bytes;
    e->lastGrow = Clock::shared().now();
  }
  if (e->status == Status::connecting && e->bytes > 0) {
    e->everLive = true;
    e->status = Status::live;
    e->error.clear();
    log(e->dest.id, "Connected", false);
  }
  changed();
}

void RelayManager::schedule(const std::shared_ptr<Entry>& e, double delay) {
  std::weak_ptr<Entry> we = e;
  e->timer.once(delay, [this, we] {
    auto e = we.lock();
    if (e && entry(e->dest.id) == e) spawn(e);
  });
}

void RelayManager::exited(const std::shared_ptr<Entry>& e, const FFmpegFeed* feed, int code) {
  if (feed && e->feed.get() != feed) return;  // the end of an earlier attempt
  e->feed.reset();
  e->watch.stop();
  syncFeeds();
  if (e->stopping || entry(e->dest.id) != e) return;
  double ran = Clock::shared().now() - e->startedAt;
  Status previous = e->status;
  if (e->parking) {
    e->parking = false;
    if (hasInput()) {
      schedule(e, parkedRestart);
      return;
    }
  }
  if (!hasInput()) {
    e->status = Status::waiting;
    e->error.clear();
    changed();
    return;
  }
  if (ran > resetRun) e->retries = 0, e->quickFails = 0;
  e->quickFails = ran < quickRun ? e->quickFails + 1 : 0;
  if (!e->dest.backupUrl.empty() && e->quickFails > 0 && e->quickFails % 2 == 0) {
    e->onBackup = !e->onBackup;
    log(e->dest.id,
        e->onBackup ? "The main server keeps failing: moving to the backup server"
                    : "The backup server keeps failing too: back to the main server",
        true);
  }
  if (e->quickFails >= giveUpAfter && !e->everLive) {
    e->status = Status::failed;
    log(e->dest.id,
        "Giving up after " + std::to_string(giveUpAfter) + " quick failures. Check the stream key and server URL. " + e->error,
        true);
    changed();
    return;
  }
  double delay;
  if (previous == Status::live && e->retries == 0) {
    e->retries = 1;
    delay = 3;
  } else {
    delay = std::min(std::pow(2.0, e->retries), 30.0);
    e->retries = std::min(e->retries + 1, 16);
  }
  if (previous == Status::live) e->reconnects += 1;
  e->status = Status::reconnecting;
  e->nextRetryAt = Clock::shared().now() + delay;
  log(e->dest.id,
      "Connection lost (code " + std::to_string(code) + "). Reconnecting in " + std::to_string(std::lround(delay)) + "s",
      true);
  schedule(e, delay);
  changed();
}

void RelayManager::checkStall(const std::shared_ptr<Entry>& e, const FFmpegFeed* feed) {
  if (!e->feed || e->feed.get() != feed) {
    e->watch.stop();
    return;
  }
  if (e->status == Status::live && Clock::shared().now() - e->lastGrow > stallAfter) {
    log(e->dest.id, "No data sent for 10 s: reconnecting", true);
    e->feed->terminate(SIGKILL);
  }
}

void RelayManager::logLine(const std::shared_ptr<Entry>& e, const std::vector<std::string>& hidden, const std::string& line) {
  std::string masked = SecretMask::mask(line, hidden);
  static const std::regex server("Server error:\\s*(.+)", std::regex::icase);
  std::smatch m;
  if (std::regex_search(masked, m, server)) e->serverSaid = m[1].str();
  e->error = explain(masked, e->serverSaid, e->dest);
  log(e->dest.id, masked, true);
}

void RelayManager::reroute() {
  for (auto& [id, e] : items_) {
    if (e->feed) {
      if (!hasInput()) {
        e->parking = true;
        e->feed->stop(1.0);
      }
    } else if (e->status == Status::waiting || e->status == Status::reconnecting) {
      if (hasInput()) {
        e->timer.stop();
        spawn(e);
      }
    }
  }
}

std::string RelayManager::explain(const std::string& line, const std::string& serverText, const Destination& d) {
  std::string name = Platforms::shortName(d.platform);
  if (name.empty()) name = "The server";
  static const std::regex refused(
      "publish rejected|invalid (url|stream ?key|key)|unauthori[sz]ed|authentication|forbidden|\\b403\\b|not authorized|stream key",
      std::regex::icase);
  static const std::regex io("Operation not permitted|Input/output error|I/O error|Broken pipe", std::regex::icase);
  static const std::regex unreachable(
      "Connection refused|timed out|Network is unreachable|No route to host|Name or service not known|nodename nor servname|Failed to resolve",
      std::regex::icase);
  if (std::regex_search(line, refused) || (serverText.empty() && std::regex_search(line, io))) {
    std::string s = name + " refused the stream key";
    if (!serverText.empty()) s += " (" + serverText + ")";
    s += ".";
    if (d.platform == "facebook")
      s += " Check that the key in Destinations matches the one in Facebook Live Producer exactly. If the key was reset on Facebook, or this is a one-time key from an earlier live video, paste the current key.";
    else if (d.platform == "youtube")
      s += " Check the key in YouTube Studio › Go live, and that the channel is enabled for live streaming.";
    else
      s += " Copy the stream key again from the platform and paste it in Destinations.";
    return s;
  }
  if (std::regex_search(line, unreachable))
    return "Could not reach " + (name == "The server" ? std::string("the server") : name) +
           ". Check the internet connection and the server address in Destinations.";
  return serverText.empty() ? line : name + ": " + serverText;
}
