#include "Output/Cloud/CloudLink.h"

#include <QHostAddress>
#include <QUrl>
#include <cstdlib>

#include "Helpers/Dictionary.h"
#include "Model/DataRoot.h"
#include "Output/Output.h"
#include "Output/Settings/AppPrefs.h"
#include "Platform/Log/Log.h"
#include "Platform/Net/HttpClient.h"

namespace {
const char* kSignIn = "Sign in to Varnlight to use Cloud.";
const char* kUnreachable = "Could not reach Varnlight Cloud.";

std::string trimSlashes(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

bool loopback(const QString& host) {
  if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
  QHostAddress a;
  return a.setAddress(host) && a.isLoopback();
}

// Completes on a later main-queue turn, so a caller never sees its callback before it returns.
void later(const CloudLink::Done& done, CloudLink::Result r) {
  Dispatch::main([done, r] { done(r); });
}
}  // namespace

std::function<bool()> CloudLink::quiet = [] { return DataRoot::isTest(); };

CloudLink& CloudLink::shared() {
  static auto* link = new CloudLink();  // kept to the end: replies may arrive during exit
  return *link;
}

CloudLink::CloudLink() = default;
CloudLink::~CloudLink() { *alive_ = false; }

std::string CloudLink::api() {
  if (const char* env = std::getenv("VARNLIGHT_CLOUD_API")) return env;
  json cloud = AppPrefs::value({"cloud"});
  return cloud.is_object() ? Dictionary::str(cloud, "api") : std::string();
}

bool CloudLink::enabled() {
  json cloud = AppPrefs::value({"cloud"});
  return cloud.is_object() && Dictionary::boolean(cloud, "enabled", false);
}

bool CloudLink::on() { return enabled() && !api().empty(); }

std::string CloudLink::component(const std::string& value) {
  return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

CloudLink::Address CloudLink::address(const std::string& base, const std::string& path) {
  QUrl u(QString::fromStdString(base + path), QUrl::StrictMode);
  if (base.empty() || !u.isValid() || u.host().isEmpty()) return {{}, "the address is not valid", false};
  // The token and the stream keys travel only encrypted, except to this computer itself.
  bool safe = u.scheme() == "https" || (u.scheme() == "http" && loopback(u.host()));
  if (!safe) return {{}, "refused " + u.scheme().toStdString() + "://" + u.host().toStdString() + ": not https", true};
  return {u.toString(QUrl::FullyEncoded).toStdString(), {}, true};
}

RelayManager& CloudLink::relayManager() { return relays ? *relays : Output::shared().relays(); }

void CloudLink::call(const std::string& method, const std::string& path, const std::optional<json>& body, Done done) {
  std::string tok = token();
  if (tok.empty()) return later(done, {json::object(), kSignIn});
  auto a = address(trimSlashes(api()), path);
  if (a.url.empty()) {
    Log::line("cloud: " + a.refused);
    return later(done, {json::object(), kUnreachable});
  }
  Http::Request r;
  r.method = method;
  r.url = a.url;
  r.timeout = requestSeconds;
  r.headers = {{"authorization", "Bearer " + tok}, {"content-type", "application/json"}};
  if (body) r.body = body->dump(-1, ' ', false, json::error_handler_t::replace);
  Http::send(r, [done](const Http::Reply& reply) {
    if (!reply.reached) return done({json::object(), kUnreachable});
    json j = json::parse(reply.body, nullptr, false);
    if (!j.is_object()) j = json::object();
    if (reply.status >= 200 && reply.status <= 299) return done({j, {}});
    std::string e = Dictionary::str(j, "error");
    done({j, e.empty() ? "Varnlight Cloud answered " + std::to_string(reply.status) : e});
  });
}

json CloudLink::list(const std::vector<json>& records) {
  json out = json::array();
  for (const auto& r : records)
    out.push_back({{"id", Dictionary::str(r, "id")},
                   {"platform", Dictionary::str(r, "platform", "custom")},
                   {"name", Dictionary::str(r, "name")},
                   {"url", Dictionary::str(r, "url")},
                   {"key", Dictionary::str(r, "key")},
                   {"enabled", true}});
  return {{"destinations", out}};
}

json CloudLink::record(const Destination& d) {
  auto t = d.target(false);
  return {{"id", d.id},
          {"platform", d.platform.empty() ? "custom" : d.platform},
          {"name", d.name.empty() ? Platforms::info(d.platform).label : d.name},
          {"url", t.base},
          {"key", t.key}};
}

void CloudLink::prepare(const std::vector<json>& records, Done done) {
  std::weak_ptr<bool> alive = alive_;
  call("GET", "/v1/account", std::nullopt, [this, alive, records, done](const Result& r) {
    if (!alive.lock()) return;
    if (!r.ok()) return done(r);
    account = r.reply;
    double limit = Dictionary::num(r.reply, "limitSeconds"), usage = Dictionary::num(r.reply, "usageSeconds");
    if (limit > 0 && usage >= limit) return done({json::object(), "This month's Varnlight Cloud hours are used up."});
    call("PUT", "/v1/destinations", list(records), done);
  });
}

void CloudLink::send(const std::vector<Destination>& destinations) {
  if (destinations.empty()) return;
  // One registration at a time: the service keeps the set it heard last, so a send made while
  // another registers waits and then registers everything known by then.
  if (registering_) {
    waiting_.insert(waiting_.end(), destinations.begin(), destinations.end());
    return;
  }
  submit(destinations);
}

void CloudLink::submit(const std::vector<Destination>& destinations) {
  registering_ = true;
  std::vector<json> fresh, all;
  for (const auto& d : destinations) fresh.push_back(record(d));
  for (const auto& [id, r] : dests) all.push_back(r);
  for (const auto& r : fresh) {
    std::string id = Dictionary::str(r, "id");
    bool known = dests.count(id) > 0;
    for (const auto& a : all) known = known || Dictionary::str(a, "id") == id;
    if (!known) all.push_back(r);
  }
  size_t count = all.size();
  uint64_t stream = stream_;
  std::weak_ptr<bool> alive = alive_;
  prepare(all, [this, alive, destinations, fresh, count, stream](const Result& r) {
    if (!alive.lock()) return;
    registering_ = false;
    if (stream == stream_) finish(r, destinations, fresh, count);  // else the stream ended meanwhile: nothing goes out
    if (!waiting_.empty()) {
      auto next = std::move(waiting_);
      waiting_.clear();
      resync_.reset();  // the next registration carries the current set
      submit(next);
    } else if (resync_) {
      std::string removed = *resync_;
      resync_.reset();
      if (!dests.empty()) sync(removed, 0);
    }
  });
}

void CloudLink::finish(const Result& r, const std::vector<Destination>& destinations, const std::vector<json>& fresh, size_t count) {
  if (!r.ok()) {
    Output::shared().addLog("cloud", r.error + " Sending directly to each destination instead.", true);
    for (const auto& d : destinations) relayManager().want(d);
    return;
  }
  for (const auto& f : fresh) dests[Dictionary::str(f, "id")] = f;
  Destination cloud = Destination::fromJSON({{"id", "__cloud"},
                                             {"platform", "custom"},
                                             {"name", "Varnlight Cloud"},
                                             {"url", Dictionary::str(r.reply, "ingestUrl")},
                                             {"enabled", true},
                                             {"encode", {{"mode", "copy"}}}});
  cloud.keyOverride = Dictionary::str(r.reply, "ingestKey");
  relayManager().want(cloud);
  watch();
  Output::shared().addLog("cloud", "Uploading once to Varnlight Cloud for " + std::to_string(count) + " destination" + (count == 1 ? "" : "s"), false);
}

void CloudLink::end() {
  ++stream_;
  waiting_.clear();
  resync_.reset();
  dests.clear();
  unwatch();
}

void CloudLink::sync(const std::string& removed, int tries) {
  // A registration under way carries the set from before the change: send it once that is done.
  if (registering_) {
    resync_ = removed;
    return;
  }
  std::vector<json> records;
  for (const auto& [id, r] : dests) records.push_back(r);
  std::weak_ptr<bool> alive = alive_;
  call("PUT", "/v1/destinations", list(records), [this, alive, removed, tries](const Result& r) {
    if (!alive.lock() || r.ok()) return;
    if (tries >= 2) {
      std::string notice = "Varnlight Cloud could not be told to stop sending to " + removed + ". It may still be live there until you end the stream.";
      auto& out = Output::shared();
      out.addLog("cloud", notice + " (" + r.error + ")", true);
      if (out.toast) out.toast(notice, "error");
      Output::notify("Destination still live", notice);
      return;
    }
    Dispatch::after(retryAfter, [this, alive, removed, tries] {
      if (alive.lock() && !dests.empty()) sync(removed, tries + 1);
    });
  });
}

bool CloudLink::remove(const std::string& id) {
  auto it = dests.find(id);
  if (it == dests.end()) return false;
  std::string name = Dictionary::str(it->second, "name");
  if (name.empty()) name = "that destination";
  dests.erase(it);
  if (!dests.empty()) {
    sync(name, 0);
  } else {
    relayManager().unwant("__cloud");
    unwatch();
  }
  return true;
}

void CloudLink::forget(const std::string& platform) {
  std::vector<std::string> gone;
  for (const auto& [id, r] : dests)
    if (Dictionary::str(r, "platform") == platform) gone.push_back(id);
  for (const auto& id : gone) {
    dests.erase(id);
    stopWatching(id);
  }
  if (!gone.empty() && dests.empty()) {
    relayManager().unwant("__cloud");
    unwatch();
    if (relayManager().empty()) Output::shared().endStream();
  }
  bool othersRemain = !gone.empty() && !dests.empty();
  if (api().empty() || token().empty() || quiet()) return;
  std::string label = Platforms::info(platform).label;
  std::weak_ptr<bool> alive = alive_;
  call("DELETE", "/v1/destinations?platform=" + component(platform), std::nullopt,
       [this, alive, label, othersRemain](const Result& r) {
         if (!alive.lock()) return;
         if (r.ok()) {
           double n = Dictionary::num(r.reply, "removed");
           long long whole = n > -1e15 && n < 1e15 ? (long long)n : 0;  // a count, not any number
           Output::shared().addLog("cloud", "Sign-out: Varnlight Cloud deleted " + std::to_string(whole) + " stored " + label + " destination(s)", false);
           return;
         }
         Output::shared().addLog("cloud", "Sign-out: Varnlight Cloud could not delete the stored " + label + " stream key (" + r.error + ")", false);
         if (othersRemain && !dests.empty()) sync(label, 0);
       });
}

void CloudLink::refreshAccount(std::function<void()> done) {
  std::weak_ptr<bool> alive = alive_;
  call("GET", "/v1/account", std::nullopt, [this, alive, done](const Result& r) {
    if (!alive.lock()) return;
    if (r.ok()) account = r.reply;
    if (done) done();
  });
}
