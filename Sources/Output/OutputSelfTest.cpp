#include "Output/OutputSelfTest.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "App/QuitSequence.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Files.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Model/JSONSafe.h"
#include "Audio/AudioEngine.h"
#include "Output/Audio/ProgramAudio.h"
#include "Output/Autopilot/Autopilot.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Ndi/NDIOutput.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Settings/AppPrefs.h"
#include "Output/Settings/OutputSettings.h"
#include "Output/Settings/OutputStore.h"
#include "Output/Settings/StreamKeys.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace fs = std::filesystem;

namespace OutputSelfTest {

std::optional<double> quitTime(const std::vector<double>& times) {
  if (times.empty()) return std::nullopt;
  return *std::max_element(times.begin(), times.end());
}

// The n-th value after a switch (1 = the first).
std::optional<std::string> arg(const std::string& name, int n) {
  const auto& all = Args::all();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != name) continue;
    if (i + size_t(n) < all.size()) return all[i + size_t(n)];
    return std::nullopt;
  }
  return std::nullopt;
}
std::optional<double> num(const std::string& name, int n, double lo, double hi) {
  auto v = arg(name, n);
  return v ? Num::parseWithin(*v, lo, hi) : std::nullopt;
}

namespace {
const char* yes(bool b) { return b ? "true" : "false"; }

void recordTest(std::vector<double>& quits) {
  auto path = arg("--record", 1);
  if (!path) return;
  double secs = num("--record", 2, 0.5, 86400).value_or(10);
  double delay = 0;
  if (const char* d = std::getenv("VL_RECORD_DELAY")) delay = Num::parseWithin(d, 0, 3600).value_or(0);
  std::string file = *path;
  std::string ext = fs::path(file).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (auto& c : ext) c = char(std::tolower((unsigned char)c));
  json cfg = {{"format", ext}, {"segmentMin", 0}, {"audioOnly", false}};
  if (Args::has("--record-hevc")) cfg["codec"] = "hevc";
  Dispatch::after(1.5, [=] {
    auto& out = Output::shared();
    out.start();
    out.recorder().testBase = fs::path(file).stem().string();
    Dispatch::after(delay, [=] {
      auto& out = Output::shared();
      if (!out.running && !out.start()) return;
      out.recorder().arm(cfg, Files::folderOf(file));
      Dispatch::after(secs, [=] {
        auto& out = Output::shared();
        out.stopRecording();
        Log::line("record: " + file + " frames=" + std::to_string(out.framesSent.load()) +
                  " skipped=" + std::to_string(out.framesSkipped.load()) + " audioTap=" + yes(ProgramAudio::shared().usingTap()));
      });
    });
  });
  quits.push_back(secs + 5.5 + delay);
}

void rtmpTest(std::vector<double>& quits) {
  auto address = arg("--rtmp-test", 1);
  if (!address) return;
  double secs = num("--rtmp-test", 2, 0.5, 86400).value_or(10);
  json encode = {{"mode", Args::has("--transcode") ? "transcode" : "copy"}, {"height", 720}};
  json d = {{"id", "test"}, {"platform", "custom"}, {"name", "Local test"}, {"url", *address},
            {"key", ""}, {"enabled", true}, {"encode", encode}};
  if (auto backup = arg("--rtmp-backup", 1)) d["backupUrl"] = *backup;
  // The key joins the address in the program only: "--rtmp-key -" reads it from standard input.
  if (auto key = Args::secret("--rtmp-key")) d["key"] = *key;
  Destination dest = Destination::fromJSON(d);
  Dispatch::after(1.5, [dest] { Output::shared().goLive(std::vector<Destination>{dest}); });
  Dispatch::after(1.5 + secs, [] {
    auto& out = Output::shared();
    auto e = out.relays().entry("test");
    std::string line = "rtmp-test: status=" + (e ? RelayManager::text(e->status) : std::string("none"));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", e ? e->bitrate : 0.0);
    line += std::string(" bitrate=") + buf + " bytes=" + std::to_string(e ? e->bytes : 0) +
            " frames=" + std::to_string(out.framesSent.load());
    std::snprintf(buf, sizeof buf, "%.1f", e ? e->fps : 0.0);
    line += std::string(" fps=") + buf + " error=" + (e ? e->error : std::string());
    Log::line(line);
    // The stream ends with the report, so what the server received spans the test's seconds.
    out.endStream();
  });
  quits.push_back(secs + 4.5);
}

void outputSecs(std::vector<double>& quits) {
  auto secs = num("--output-secs", 1, 0.1, 86400);
  if (!secs) return;
  Dispatch::after(1.5, [] { Output::shared().start(); });
  Dispatch::after(1.5 + *secs, [] {
    auto& out = Output::shared();
    Log::line("output-secs: frames=" + std::to_string(out.framesSent.load()) + " skipped=" + std::to_string(out.framesSkipped.load()));
    out.stop();
  });
  quits.push_back(*secs + 2.5);
}

void bitrateAt() {
  auto secs = num("--bitrate-at", 1, 0, 86400);
  auto kbps = num("--bitrate-at", 2, -1e9, 1e9);
  if (!secs || !kbps) return;
  Dispatch::after(1.5 + *secs, [k = *kbps] {
    bool ok = Output::shared().setBitrate(int(k));
    Log::line("bitrate-at: " + std::to_string(int(k)) + " kbps ok=" + yes(ok));
  });
}

void keychainTest(std::vector<double>& quits) {
  if (!Args::has("--keychain-test")) return;
  std::string account = "kc-test-" + std::to_string(QRandomGenerator::global()->bounded(1000, 10000));
  // The values are made for this run only; they are never printed.
  std::string first = "kc-secret-first-" + std::to_string(QRandomGenerator::global()->generate64());
  std::string second = "kc-secret-second-" + std::to_string(QRandomGenerator::global()->generate64());
  bool set = !StreamKeys::set(account, first);
  bool read = StreamKeys::get(account) == first;
  bool update = !StreamKeys::set(account, second);
  bool reread = StreamKeys::get(account) == second;
  StreamKeys::remove(account);
  bool afterDelete = !StreamKeys::get(account).has_value();
  Log::line(std::string("keychain-test: set=") + yes(set) + " read=" + yes(read) + " update=" + yes(update) +
            " reread=" + yes(reread) + " afterDelete=" + yes(afterDelete));
  auto& settings = OutputSettings::shared();
  auto list = settings.destinations;
  Destination d;
  d.id = account;
  d.name = "Keyring test";
  d.url = "rtmp://127.0.0.1/live";
  d.pendingKey = first;
  list.push_back(d);
  settings.saveDestinations(list, false);
  auto saved = JSONSafe::readOrSetAside(Files::join(OutputStore::dir(), "destinations.json")).value_or(json::array());
  json mine;
  for (const auto& r : saved)
    if (Dictionary::str(r, "id") == account) mine = r;
  bool hasKey = mine.is_object() && mine.contains("key");
  Log::line(std::string("keychain-test: json has key=") + yes(hasKey) + " json=" + mine.dump());
  list.pop_back();
  settings.saveDestinations(list, false);  // removes the test item from the keyring too
  quits.push_back(0.5);
}

void historyTest(std::vector<double>& quits) {
  if (!Args::has("--history-test")) return;
  // A name inside this run's own data folder: nothing outside the run can plant it.
  std::string file = Files::join(OutputStore::dir(), "history-test.json");
  std::error_code ec;
  fs::remove(file, ec);
  StreamHistory::setOverride(file);
  Dispatch::after(2, [] {
    Destination d = Destination::fromJSON({{"id", "histtest"}, {"platform", "custom"}, {"name", "Local test"},
                                           {"url", "rtmp://127.0.0.1:1/live"}, {"enabled", true}});
    Output::shared().goLive(std::vector<Destination>{d});
  });
  Dispatch::after(6, [file] {
    auto& out = Output::shared();
    out.endStream();
    out.stop();
    // The history is outside data: typed reads that never throw on a value of another kind.
    json h = StreamHistory::read();
    json newest = h.is_array() && !h.empty() && h[0].is_object() ? h[0] : json::object();
    json dests = Dictionary::arr(newest, "destinations");
    std::string dest = dests.empty() ? std::string() : Dictionary::str(dests[0], "id");
    double secs = (Dictionary::num(newest, "endedAt") - Dictionary::num(newest, "startedAt")) / 1000.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", secs);
    json errors = newest.contains("errors") && newest["errors"].is_array() ? newest["errors"] : json::array();
    Log::line("history-test: entries=" + std::to_string(h.is_array() ? h.size() : 0) + " newest dest=" + dest + " secs=" + buf +
              " errors=" + std::to_string(errors.size()) +
              " reconnects=" + std::to_string(Num::toInt(Dictionary::num(newest, "reconnects")).value_or(0)));
  });
  quits.push_back(9);
}

void jsonNanTest(std::vector<double>& quits) {
  if (!Args::has("--json-nan-test") || !DataRoot::isTest()) return;
  quits.push_back(2.5);
  Dispatch::after(2, [] {
    const double nan = std::nan(""), inf = INFINITY;
    AppPrefs::set({"ui", "wp53Nan"}, json{{"nan", nan}, {"inf", inf}});
    json back = AppPrefs::value({"ui", "wp53Nan"});
    auto settingsFile = Files::join(DataRoot::dir(), "settings.json");
    bool readable = !Files::exists(settingsFile) || JSONSafe::readOrSetAside(settingsFile).has_value();
    Log::line(std::string("json-nan-test: settings.json readable=") + yes(readable) + " ui.wp53Nan=" +
              JSONSafe::data(JSONSafe::clean(back, "settings", "ui.wp53Nan"), "settings").value_or("null"));
    OutputStore::write(json{{"nan", nan}, {"inf", inf}, {"ok", 1}}, "wp53-nan.json");
    auto nanFile = JSONSafe::readOrSetAside(Files::join(OutputStore::dir(), "wp53-nan.json"));
    Log::line("json-nan-test: wp53-nan.json=" + (nanFile ? nanFile->dump() : std::string("unreadable")));
    auto hl = Files::join(OutputStore::dir(), "wp53-highlights.json");
    JSONSafe::write(json{{"clips", json::array({json{{"at", nan}}})}}, hl);
    auto back2 = JSONSafe::readOrSetAside(hl);
    Log::line("json-nan-test: highlights=" + (back2 ? back2->dump() : std::string("unreadable")));
  });
}

// What the output can read of itself now; parts of the output that are not in the program yet
// (monitor windows, SDI) print "n/a".
void outputState(std::vector<double>& quits) {
  if (!Args::has("--output-state")) return;
  Dispatch::after(4, [] {
    auto& out = Output::shared();
    Log::line(std::string("output-state: monitorWindows=n/a monitorsCfg=n/a ndiActive=") + yes(out.ndi->active()) +
              " ndiName=" + out.ndi->sendName() + " sdiOn=n/a running=" + yes(out.running) + " destinations=" + std::to_string(OutputSettings::shared().destinations.size()) +
              " recordingDir=" + OutputSettings::recordingDir() + " dataDir=" + OutputStore::dir() +
              " bitrate=" + std::to_string(OutputSettings::bitrate()) + " encoder=" + out.statusTip());
  });
  quits.push_back(4.5);
}
// Mutes the stream's sound for a stretch and unmutes it.
void streamMute() {
  auto at = num("--stream-mute", 1, 0, 86400);
  if (!at) return;
  double length = num("--stream-mute", 2, 0, 86400).value_or(3);
  Dispatch::after(*at, [] {
    AudioEngine::shared().setStreamMuted(true);
    Log::line("stream-mute: on");
  });
  Dispatch::after(*at + length, [] {
    AudioEngine::shared().setStreamMuted(false);
    Log::line("stream-mute: off");
  });
}
// A simulated upload for the autopilot: one live relay at 0.8 of the speed it needs, then at
// full speed from 4.5 s; every encoder bitrate change is reported as it happens.
void autopilotTest(std::vector<double>& quits) {
  if (!Args::has("--autopilot-test")) return;
  struct State {
    double speed = 0.8;
    int last = 0;
    bool healthy = false;
    Timer watch;
  };
  auto st = std::make_shared<State>();
  auto bitrate = [] {
    auto enc = Output::shared().encoder();
    return enc ? enc->kbps.load() : 0;
  };
  Dispatch::after(1.5, [st, bitrate] {
    auto& out = Output::shared();
    out.start();
    Autopilot::shared().readings = [st] {
      return std::vector<Autopilot::Reading>{{RelayManager::Status::live, st->speed, 0}};
    };
    st->last = bitrate();
    Log::line("autopilot-test: start target=" + std::to_string(OutputSettings::bitrate()) + " encoder=" + std::to_string(st->last));
    st->watch.repeat(0.05, [st, bitrate] {
      int now = bitrate();
      if (now == st->last || now == 0) return;
      st->last = now;
      char speed[16];
      std::snprintf(speed, sizeof speed, "%.1f", st->speed);
      Log::line(std::string("autopilot-test: speed=") + speed + " bitrate=" + std::to_string(now) + " note=" + Autopilot::shared().note);
      if (!st->healthy && now == OutputSettings::bitrate() && Autopilot::shared().note.rfind("Upload healthy again", 0) == 0) {
        st->healthy = true;
        Log::line("autopilot-test: upload healthy again");
      }
    });
  });
  Dispatch::after(4.5, [st] { st->speed = 1.0; });
  Dispatch::after(32, [st, bitrate] {
    Log::line("autopilot-test: before end bitrate=" + std::to_string(bitrate()) + " saved=" + std::to_string(OutputSettings::bitrate()));
    Autopilot::shared().readings = nullptr;
  });
  Dispatch::after(32.5, [st, bitrate] {
    st->watch.stop();
    Log::line("autopilot-test: after end bitrate=" + std::to_string(bitrate()));
    Output::shared().stop();
  });
  quits.push_back(34);
}
}  // namespace

void install() {
  std::vector<double> quits;
  ndiOutTest();
  recordTest(quits);
  rtmpTest(quits);
  outputSecs(quits);
  bitrateAt();
  jsonNanTest(quits);
  outputState(quits);
  keychainTest(quits);
  historyTest(quits);
  isoTest(quits);
  multitrackTest(quits);
  streamMute();
  autopilotTest(quits);
  // The autopilot's script runs to its own end, whatever the other tests ask for.
  if (Args::has("--autopilot-test")) quits = {34};
  if (auto at = quitTime(quits)) {
    Dispatch::after(*at, [] {
      Output::shared().stop();
      QuitSequence::shared().request();
    });
  }
}

}  // namespace OutputSelfTest
