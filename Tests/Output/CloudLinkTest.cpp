// The cloud relay client against a fake service on the loopback interface: the request form and
// the reading of replies, the values it encodes, the address rules, registration, the removal
// retries, the status poll and the rows' relay entries, sign-out, and the media requests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include "FakeCloud.h"
#include "Helpers/Dictionary.h"
#include "Output/Cloud/CloudLink.h"
#include "Output/Output.h"
#include "Output/Settings/AppPrefs.h"
#include "Output/Settings/OutputSettings.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
struct Cloud {
  FakeCloud fake;
  RelayManager relays;
  CloudLink link;
  explicit Cloud(const std::string& base = {}) {
    ::setenv("VARNLIGHT_CLOUD_API", (base.empty() ? fake.base() : base).c_str(), 1);
    CloudLink::token = [] { return std::string("tok-1"); };
    relays.hasInput = [] { return false; };  // relays wait for pictures: no child, no restart timers
    link.relays = &relays;
    Output::shared().log.clear();
  }
  ~Cloud() {
    ::unsetenv("VARNLIGHT_CLOUD_API");
    CloudLink::token = [] { return std::string(); };
  }
  CloudLink::Result call(const std::string& method, const std::string& path, std::optional<json> body = std::nullopt) {
    std::optional<CloudLink::Result> r;
    link.call(method, path, body, [&](const CloudLink::Result& x) { r = x; });
    EXPECT_TRUE(waitUntil([&] { return r.has_value(); }));
    return r.value_or(CloudLink::Result{json::object(), "no answer"});
  }
  // Waits for the number of requests on a route.
  bool seen(const std::string& route, size_t n) {
    return waitUntil([&] { return fake.requests(route).size() >= n; });
  }
  static Destination dest(const std::string& id, const std::string& name, const std::string& platform = "custom") {
    Destination d;
    d.id = id;
    d.name = name;
    d.platform = platform;
    d.url = "rtmp://" + id + ".example/live/";
    d.keyOverride = "key-" + id;
    return d;
  }
  // Registers the destinations and waits until the service knows them.
  void live(const std::vector<Destination>& ds) {
    size_t before = fake.requests("PUT /v1/destinations").size();
    fake.answer("PUT /v1/destinations", 200, R"({"ingestUrl":"rtmp://127.0.0.1:1/in","ingestKey":"ik"})");
    link.send(ds);
    ASSERT_TRUE(seen("PUT /v1/destinations", before + 1));
    ASSERT_TRUE(waitUntil([&] {
      for (const auto& d : ds)
        if (!link.dests.count(d.id)) return false;
      return relays.entry("__cloud") != nullptr;
    }));
  }
  static bool logged(const std::string& line, bool error) {
    for (const auto& l : Output::shared().log)
      if (l.line == line && l.error == error) return true;
    return false;
  }
};

std::vector<std::string> ids(const std::string& registration) {
  std::vector<std::string> out;
  json body = json::parse(registration);
  for (const auto& d : body["destinations"]) out.push_back(d["id"]);
  return out;
}
}  // namespace

TEST(CloudCall, RepliesBecomeAReplyOrOneMessage) {
  Cloud c;
  struct Case {
    int status;
    std::string body, error;
    json reply;
  } cases[] = {
      {200, R"({"a":1})", "", {{"a", 1}}},
      {299, "", "", json::object()},
      {204, "", "", json::object()},
      {200, "[1,2]", "", json::object()},  // not an object: read as empty, still a success
      {300, "{}", "Varnlight Cloud answered 300", json::object()},
      {502, "<html>bad gateway</html>", "Varnlight Cloud answered 502", json::object()},
      {400, R"({"error":"That key was refused."})", "That key was refused.", {{"error", "That key was refused."}}},
      {404, R"({"error":""})", "Varnlight Cloud answered 404", {{"error", ""}}},
  };
  for (const auto& k : cases) {
    c.fake.answer("GET /v1/account", k.status, k.body);
    auto r = c.call("GET", "/v1/account");
    EXPECT_EQ(r.error, k.error) << k.status << " " << k.body;
    EXPECT_EQ(r.reply, k.reply) << k.status << " " << k.body;
  }
}

TEST(CloudCall, RequestsCarryTheTokenAndJsonBelowTheBaseWithoutDoubleSlashes) {
  Cloud probe;
  Cloud c(probe.fake.base() + "//");
  c.call("PUT", "/v1/destinations", json{{"x", 1}});
  auto seen = probe.fake.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/v1/destinations");
  EXPECT_EQ(seen[0].auth, "Bearer tok-1");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(json::parse(seen[0].body), (json{{"x", 1}}));
}

TEST(CloudCall, NoSignInNoPlainHttpOffThisComputerAndNoRedirects) {
  struct Case {
    std::optional<std::string> base;  // none: the fake service
    bool signedIn;
    std::string error, logPart;
  } cases[] = {
      {std::nullopt, false, "Sign in to Varnlight to use Cloud.", ""},
      {"http://cloud.example.com", true, "Could not reach Varnlight Cloud.", "not https"},
      {"ftp://127.0.0.1:1", true, "Could not reach Varnlight Cloud.", "not https"},
      {"", true, "Could not reach Varnlight Cloud.", "not valid"},
      {"https://127.0.0.1:1", true, "Could not reach Varnlight Cloud.", ""},  // allowed; nobody listens
  };
  for (const auto& k : cases) {
    LogCapture log;
    Cloud c;
    if (k.base) ::setenv("VARNLIGHT_CLOUD_API", k.base->c_str(), 1);
    if (!k.signedIn) CloudLink::token = [] { return std::string(); };
    EXPECT_EQ(c.call("GET", "/v1/account").error, k.error) << k.base.value_or("fake");
    if (!k.logPart.empty()) {
      EXPECT_TRUE(log.contains(k.logPart)) << *k.base;
    }
    if (!k.base) {
      EXPECT_TRUE(c.fake.requests().empty());
    }
  }
  // A redirect is an answer, not an instruction: the token never reaches the other host.
  FakeCloud other;
  Cloud c;
  c.fake.answer("GET /v1/account", 302, "{}", {{"Location", other.base() + "/v1/account"}});
  EXPECT_EQ(c.call("GET", "/v1/account").error, "Varnlight Cloud answered 302");
  EXPECT_TRUE(other.requests().empty());
  // This computer by name is the loopback too.
  ::setenv("VARNLIGHT_CLOUD_API", ("http://localhost:" + c.fake.base().substr(c.fake.base().rfind(':') + 1)).c_str(), 1);
  EXPECT_TRUE(c.call("GET", "/v1/status").ok());
}

TEST(CloudValues, NamesAndIdsTravelAsEncodedComponents) {
  Cloud c;
  CloudLink::quiet = [] { return false; };
  TempDir dir;
  writeFile(dir.file("my clip #1.mp4"), "0123456789");
  std::optional<std::string> uploaded;
  c.link.upload(dir.file("my clip #1.mp4"), nullptr, [&](const std::string& e) { uploaded = e; });
  c.link.deleteMedia("a b/../c?d", [](const CloudLink::Result&) {});
  c.link.cancelReplay("r 1/x", [](const CloudLink::Result&) {});
  c.link.forget("you tube&x=/y");
  ASSERT_TRUE(c.seen("", 4));
  ASSERT_TRUE(waitUntil([&] { return uploaded.has_value(); }));
  std::set<std::string> targets;
  for (const auto& r : c.fake.requests()) targets.insert(r.method + " " + r.target);
  EXPECT_EQ(targets, (std::set<std::string>{"POST /v1/media?name=my%20clip%20%231.mp4", "DELETE /v1/media/a%20b%2F..%2Fc%3Fd",
                                            "DELETE /v1/replays/r%201%2Fx", "DELETE /v1/destinations?platform=you%20tube%26x%3D%2Fy"}));
  CloudLink::quiet = [] { return true; };
}

TEST(CloudUpload, TheFileIsTheBodyWithProgressAndClearRefusals) {
  Cloud c;
  TempDir dir;
  std::string bytes(300 * 1024, 'v');
  writeFile(dir.file("show.mp4"), bytes);
  writeFile(dir.file("empty.mp4"), "");
  int64_t sent = 0, total = 0;
  std::optional<std::string> done;
  c.link.upload(dir.file("show.mp4"), [&](int64_t s, int64_t t) { sent = s, total = t; }, [&](const std::string& e) { done = e; });
  ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
  EXPECT_EQ(*done, "");
  auto seen = c.fake.requests("POST /v1/media");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, bytes);
  EXPECT_EQ(seen[0].contentType, "application/octet-stream");
  EXPECT_EQ(seen[0].auth, "Bearer tok-1");
  EXPECT_EQ(sent, int64_t(bytes.size()));
  EXPECT_EQ(total, int64_t(bytes.size()));

  struct Case {
    std::string file;
    int status;
    std::string body, error;
  } cases[] = {
      {"empty.mp4", 200, "{}", "Could not read that file."},
      {"missing.mp4", 200, "{}", "Could not read that file."},
      {"show.mp4", 413, R"({"error":""})", "Upload failed (413)"},
      {"show.mp4", 300, "not json", "Upload failed (300)"},
      {"show.mp4", 507, R"({"error":"Your storage is full."})", "Your storage is full."},
  };
  for (const auto& k : cases) {
    c.fake.answer("POST /v1/media", k.status, k.body);
    std::optional<std::string> e;
    c.link.upload(dir.file(k.file), nullptr, [&](const std::string& x) { e = x; });
    ASSERT_TRUE(waitUntil([&] { return e.has_value(); }));
    EXPECT_EQ(*e, k.error) << k.file << " " << k.status;
  }
  EXPECT_EQ(c.fake.requests("POST /v1/media").size(), 4u);  // the two unreadable files never went out
}

TEST(CloudRegister, HoursUsedUpRefuseBeforeAnythingIsRegistered) {
  struct Case {
    std::string account;
    bool refused;
  } cases[] = {
      {R"({"limitSeconds":3600,"usageSeconds":3600})", true},
      {R"({"limitSeconds":3600,"usageSeconds":3599})", false},
      {R"({"limitSeconds":0,"usageSeconds":99999})", false},
      {R"({"usageSeconds":99999})", false},
  };
  for (const auto& k : cases) {
    Cloud c;
    c.fake.answer("GET /v1/account", 200, k.account);
    std::optional<CloudLink::Result> r;
    c.link.prepare({CloudLink::record(Cloud::dest("a", "A"))}, [&](const CloudLink::Result& x) { r = x; });
    ASSERT_TRUE(waitUntil([&] { return r.has_value(); }));
    EXPECT_EQ(r->error, k.refused ? "This month's Varnlight Cloud hours are used up." : "") << k.account;
    EXPECT_EQ(c.fake.requests("PUT /v1/destinations").size(), k.refused ? 0u : 1u) << k.account;
    EXPECT_EQ(c.link.account, json::parse(k.account));
  }
}

TEST(CloudRegister, OneUploadForAllAndALaterSendRegistersTheWholeSet) {
  Cloud c;
  c.live({Cloud::dest("a", "A"), Cloud::dest("b", "")});
  auto put = c.fake.requests("PUT /v1/destinations");
  json body = json::parse(put[0].body);
  EXPECT_EQ(body["destinations"][0], (json{{"id", "a"}, {"platform", "custom"}, {"name", "A"}, {"url", "rtmp://a.example/live"},
                                           {"key", "key-a"}, {"enabled", true}}));
  EXPECT_EQ(body["destinations"][1]["name"], "Custom RTMP / SRT");  // an unnamed destination: its platform's label
  auto relay = c.relays.entry("__cloud");
  EXPECT_EQ(relay->dest.url, "rtmp://127.0.0.1:1/in");
  EXPECT_EQ(relay->dest.key(), "ik");
  EXPECT_EQ(relay->dest.name, "Varnlight Cloud");
  EXPECT_EQ(c.relays.order(), std::vector<std::string>{"__cloud"});  // no relay of their own
  EXPECT_TRUE(Cloud::logged("Uploading once to Varnlight Cloud for 2 destinations", false));

  c.live({Cloud::dest("c", "C")});
  EXPECT_EQ(ids(c.fake.requests("PUT /v1/destinations").back().body), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(Cloud::logged("Uploading once to Varnlight Cloud for 3 destinations", false));
  EXPECT_EQ(c.link.dests.size(), 3u);
}

TEST(CloudRegister, ASendDuringARegistrationWaitsAndRegistersTheUnion) {
  Cloud c;
  c.fake.answer("PUT /v1/destinations", 200, R"({"ingestUrl":"rtmp://127.0.0.1:1/in","ingestKey":"ik"})");
  c.fake.holding = "PUT /v1/destinations";
  c.link.send({Cloud::dest("a", "A")});
  ASSERT_TRUE(c.seen("PUT /v1/destinations", 1));
  c.link.send({Cloud::dest("b", "B")});  // the platform's broadcast got ready meanwhile
  waitUntil([] { return false; }, 0.3);
  EXPECT_EQ(c.fake.requests("PUT /v1/destinations").size(), 1u);  // waits for the first
  c.fake.holding.clear();
  c.fake.release();
  ASSERT_TRUE(c.seen("PUT /v1/destinations", 2));
  EXPECT_EQ(ids(c.fake.requests("PUT /v1/destinations")[1].body), (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(waitUntil([&] { return c.link.dests.size() == 2; }));
  EXPECT_TRUE(Cloud::logged("Uploading once to Varnlight Cloud for 1 destination", false));
}

TEST(CloudRegister, AFailedRegistrationSendsDirectAndAnEndedStreamStartsNothing) {
  Cloud c;
  c.fake.answer("PUT /v1/destinations", 503, R"({"error":"The relay is busy."})");
  c.link.send({Cloud::dest("a", "A"), Cloud::dest("b", "B")});
  ASSERT_TRUE(waitUntil([&] { return c.relays.order().size() == 2; }));
  EXPECT_EQ(c.relays.order(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(c.link.dests.empty());
  EXPECT_TRUE(Cloud::logged("The relay is busy. Sending directly to each destination instead.", true));

  // The stream ends while its registration is under way; the next stream's send waits for it.
  Cloud ended;
  ended.fake.holding = "PUT /v1/destinations";
  ended.link.send({Cloud::dest("a", "A")});
  ASSERT_TRUE(ended.seen("PUT /v1/destinations", 1));
  ended.link.end();
  ended.link.send({Cloud::dest("n", "Next")});
  ended.fake.holding.clear();
  ended.fake.release();
  ASSERT_TRUE(ended.seen("PUT /v1/destinations", 2));
  EXPECT_EQ(ids(ended.fake.requests("PUT /v1/destinations")[1].body), std::vector<std::string>{"n"});
  ASSERT_TRUE(waitUntil([&] { return ended.link.dests.size() == 1; }));
  EXPECT_TRUE(ended.link.dests.count("n"));
  EXPECT_EQ(ended.relays.order(), std::vector<std::string>{"__cloud"});
}

TEST(CloudRegister, ARemovalDuringARegistrationIsSentWhenItIsDone) {
  Cloud c;
  c.live({Cloud::dest("a", "A"), Cloud::dest("b", "B")});
  c.fake.holding = "PUT /v1/destinations";
  c.link.send({Cloud::dest("c", "C")});
  ASSERT_TRUE(c.seen("PUT /v1/destinations", 2));
  EXPECT_TRUE(c.link.remove("a"));
  waitUntil([] { return false; }, 0.2);
  EXPECT_EQ(c.fake.requests("PUT /v1/destinations").size(), 2u);
  c.fake.holding.clear();
  c.fake.release();
  ASSERT_TRUE(c.seen("PUT /v1/destinations", 3));
  EXPECT_EQ(ids(c.fake.requests("PUT /v1/destinations")[2].body), (std::vector<std::string>{"b", "c"}));
}

TEST(CloudSync, ARefusedRemovalIsSentThreeTimesThreeSecondsApartAndReportedOnce) {
  VirtualTime vt;
  Cloud c;
  std::vector<std::string> toasts;
  Output::shared().toast = [&](const std::string& text, const std::string& kind) { toasts.push_back(kind + ": " + text); };
  c.live({Cloud::dest("a", "Main"), Cloud::dest("b", "Backup")});
  c.fake.answer("PUT /v1/destinations", 500, "{}");
  EXPECT_FALSE(c.link.remove("zzz"));
  EXPECT_TRUE(c.link.remove("a"));
  for (size_t n = 2; n <= 4; ++n) {
    ASSERT_TRUE(c.seen("PUT /v1/destinations", n));
    EXPECT_EQ(ids(c.fake.requests("PUT /v1/destinations").back().body), std::vector<std::string>{"b"});
    if (n == 4) break;
    ASSERT_TRUE(waitUntil([&] { return vt.clock.pending() > 1; }));  // the poll timer and the wait
    vt.clock.advance(CloudLink::retryAfter);
  }
  ASSERT_TRUE(waitUntil([&] { return !toasts.empty(); }));
  vt.clock.advance(10);
  waitUntil([] { return false; }, 0.2);
  auto puts = c.fake.requests("PUT /v1/destinations");
  ASSERT_EQ(puts.size(), 4u);  // the registration, then three tries
  EXPECT_DOUBLE_EQ(puts[2].at - puts[1].at, 3);
  EXPECT_DOUBLE_EQ(puts[3].at - puts[2].at, 3);
  std::string notice = "Varnlight Cloud could not be told to stop sending to Main. It may still be live there until you end the stream.";
  EXPECT_EQ(toasts, std::vector<std::string>{"error: " + notice});
  EXPECT_TRUE(Cloud::logged(notice + " (Varnlight Cloud answered 500)", true));
  Output::shared().toast = nullptr;

  // The stream ends during a wait: no further try, no notice.
  c.link.remove("b");  // the last one: the cloud relay stops, the service is told nothing
  EXPECT_TRUE(c.relays.empty());
  EXPECT_EQ(c.fake.requests("PUT /v1/destinations").size(), 4u);
}

TEST(CloudSync, TheEndOfTheStreamDuringAWaitEndsTheTries) {
  VirtualTime vt;
  Cloud c;
  int toasts = 0;
  Output::shared().toast = [&](const std::string&, const std::string&) { ++toasts; };
  c.live({Cloud::dest("a", "A"), Cloud::dest("b", "B")});
  c.fake.answer("PUT /v1/destinations", 500, "{}");
  c.link.remove("a");
  ASSERT_TRUE(c.seen("PUT /v1/destinations", 2));
  ASSERT_TRUE(waitUntil([&] { return vt.clock.pending() > 1; }));  // the poll timer and the wait
  c.link.end();
  vt.clock.advance(10);
  waitUntil([] { return false; }, 0.3);
  EXPECT_EQ(c.fake.requests("PUT /v1/destinations").size(), 2u);
  EXPECT_EQ(toasts, 0);
  Output::shared().toast = nullptr;
}

TEST(CloudStatus, OnePollAtATimeAndEntriesForTheRows) {
  VirtualTime vt;
  Cloud c;
  c.fake.holding = "GET /v1/status";
  c.fake.answer("GET /v1/status", 200,
                R"({"live":true,"relays":{"a":{"status":"live","bitrate":5900,"fps":30,"error":"old"},
                    "b":{"status":"bogus"},"c":{"status":"failed","error":"Key refused"}}})");
  c.live({Cloud::dest("a", "A"), Cloud::dest("b", "B"), Cloud::dest("c", "C"), Cloud::dest("d", "D")});
  ASSERT_TRUE(c.seen("GET /v1/status", 1));
  for (int i = 0; i < 3; ++i) vt.clock.advance(CloudLink::pollEvery);  // ticks while the first still waits
  waitUntil([] { return false; }, 0.3);
  EXPECT_EQ(c.fake.requests("GET /v1/status").size(), 1u);
  c.fake.holding.clear();
  c.fake.release();
  ASSERT_TRUE(waitUntil([&] { return Dictionary::boolean(c.link.status, "live", false); }));
  vt.clock.advance(CloudLink::pollEvery);
  ASSERT_TRUE(c.seen("GET /v1/status", 2));

  using S = RelayManager::Status;
  struct Case {
    std::string id;
    S status;
    double bitrate;
    std::string error;
  } live[] = {{"a", S::live, 5900, ""}, {"b", S::connecting, 0, ""}, {"c", S::failed, 0, "Key refused"}, {"d", S::connecting, 0, ""}};
  for (const auto& k : live) {
    auto e = c.link.entry(Cloud::dest(k.id, k.id));
    ASSERT_TRUE(e) << k.id;
    EXPECT_EQ(e->status, k.status) << k.id;
    EXPECT_EQ(e->bitrate, k.bitrate) << k.id;
    EXPECT_EQ(e->error, k.error) << k.id;
  }
  EXPECT_FALSE(c.link.entry(Cloud::dest("x", "X")));  // not through the cloud

  // A failed poll: every row waits and shows why.
  c.fake.answer("GET /v1/status", 500, R"({"error":"Status unavailable"})");
  ASSERT_TRUE(waitUntil([&] {
    vt.clock.advance(CloudLink::pollEvery);  // a tick is skipped while the earlier poll still waits
    return Dictionary::str(c.link.status, "error") == "Status unavailable";
  }));
  auto e = c.link.entry(Cloud::dest("a", "A"));
  EXPECT_EQ(e->status, S::waiting);
  EXPECT_EQ(e->error, "Status unavailable");
}

TEST(CloudSignOut, ForgetDropsThePlatformsDestinationsAndAsksTheServiceToDeleteItsKeys) {
  Cloud c;
  std::vector<std::string> unwatched;
  CloudLink::stopWatching = [&](const std::string& id) { unwatched.push_back(id); };
  c.live({Cloud::dest("yt", "Channel", "youtube"), Cloud::dest("own", "Own")});
  c.link.forget("youtube");  // a test run: local state only
  EXPECT_EQ(unwatched, std::vector<std::string>{"yt"});
  EXPECT_EQ(c.link.dests.size(), 1u);
  EXPECT_TRUE(c.relays.entry("__cloud"));  // the other destination still goes through it
  waitUntil([] { return false; }, 0.2);
  EXPECT_TRUE(c.fake.requests("DELETE /v1/destinations").empty());

  CloudLink::quiet = [] { return false; };
  c.fake.answer("DELETE /v1/destinations", 200, R"({"removed":2.7})");
  c.link.forget("youtube");  // nothing left locally, but the service still forgets its keys
  ASSERT_TRUE(c.seen("DELETE /v1/destinations", 1));
  ASSERT_TRUE(waitUntil([] { return Cloud::logged("Sign-out: Varnlight Cloud deleted 2 stored YouTube Live destination(s)", false); }));
  c.fake.answer("DELETE /v1/destinations", 500, R"({"error":"Try later"})");
  c.link.forget("custom");
  EXPECT_TRUE(c.link.dests.empty());
  EXPECT_FALSE(c.relays.entry("__cloud"));
  ASSERT_TRUE(waitUntil([] { return Cloud::logged("Sign-out: Varnlight Cloud could not delete the stored Custom RTMP / SRT stream key (Try later)", false); }));
  CloudLink::quiet = [] { return true; };
  CloudLink::stopWatching = [](const std::string&) {};
}

TEST(CloudGoLive, TheProgramGoesUpOnceToTheIngestTheServiceNames) {
  Cloud c;
  TempDir dir;
  uint16_t port;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  std::string ingest = "rtmp://127.0.0.1:" + std::to_string(port) + "/in";
  QProcess server;
  server.start("ffmpeg", {"-nostdin", "-hide_banner", "-loglevel", "error", "-listen", "1", "-f", "flv", "-i",
                          QString::fromStdString(ingest + "/ik"), "-c", "copy", "-y", QString::fromStdString(dir.file("got.flv"))});
  ASSERT_TRUE(server.waitForStarted());
  waitUntil([] { return false; }, 0.5);
  c.fake.answer("PUT /v1/destinations", 200, json{{"ingestUrl", ingest}, {"ingestKey", "ik"}}.dump());
  AppPrefs::set({"cloud", "enabled"}, true);
  auto& out = Output::shared();
  auto size = out.sizeOverride;
  out.sizeOverride = std::make_pair(320, 180);
  auto& stored = OutputSettings::shared().destinations;
  stored.push_back(Cloud::dest("a", "A"));
  Destination own = Cloud::dest("t", "Own encode");
  own.url = "rtmp://127.0.0.1:1/nobody";
  own.encode = {{"mode", "transcode"}};
  out.goLive(std::vector<Destination>{Cloud::dest("a", "A"), own});

  ASSERT_TRUE(waitUntil([&] {
    auto e = out.relays().entry("__cloud");
    return e && e->status == RelayManager::Status::live;
  }, 20));
  EXPECT_EQ(out.relays().order(), (std::vector<std::string>{"t", "__cloud"}));  // the transcode goes direct
  EXPECT_EQ(ids(c.fake.requests("PUT /v1/destinations")[0].body), std::vector<std::string>{"a"});
  auto row = out.relayEntry("a");  // no relay of its own: the cloud's view of it
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, RelayManager::Status::waiting);
  EXPECT_FALSE(out.relayEntry("nobody"));
  waitUntil([] { return false; }, 4);
  out.endStream();
  EXPECT_TRUE(CloudLink::shared().dests.empty());
  EXPECT_TRUE(out.relays().empty());
  out.stop();
  out.sizeOverride = size;
  stored.pop_back();
  AppPrefs::set({"cloud", "enabled"}, false);
  ASSERT_TRUE(server.waitForFinished(15000));
  QProcess probe;
  probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", QString::fromStdString(dir.file("got.flv"))});
  ASSERT_TRUE(probe.waitForFinished(15000));
  EXPECT_NE(probe.readAllStandardOutput().toStdString().find("h264"), std::string::npos);
}
