// The settings store: key paths, debounced merging saves, retries, unreadable files, defaults
// and migrations from older files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <filesystem>

#include "Helpers/Files.h"
#include "Model/AppSettings.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
struct Fixture {
  TempDir dir;
  VirtualTime time;
  LogCapture log;
  int writes = 0;
  bool failing = false;

  AppSettings::Setup setup() {
    return AppSettings::Setup{
        .folder = dir.path() + "/data",
        .earlierFile = dir.path() + "/earlier/settings.json",
        .testRun = true,
        .writeFile = [this](const std::string& path, const std::string& bytes) -> std::optional<Error> {
          if (failing) return Error::posix(ENOSPC);
          ++writes;
          return Files::writeAtomic(path, bytes, {.owner = true});
        },
    };
  }
  std::string file() const { return dir.path() + "/data/settings.json"; }
  void writeSettings(const json& j) {
    std::filesystem::create_directories(dir.path() + "/data");
    writeFile(file(), j.dump());
  }
  void writeEarlier(const json& j) {
    std::filesystem::create_directories(dir.path() + "/earlier");
    writeFile(dir.path() + "/earlier/settings.json", j.dump());
  }
  json onDisk() const { return json::parse(readFile(file())); }
  // Lets queued writes finish and their results come back on the main queue.
  void settle(AppSettings& s) {
    s.waitForWrites();
    QCoreApplication::processEvents();
  }
};

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}
}  // namespace

TEST(AppSettings, FreshFolderGetsDefaultsVersionAndPrivateFile) {
  Fixture f;
  AppSettings s(f.setup());
  f.settle(s);
  EXPECT_TRUE(s.firstRun());
  json disk = f.onDisk();
  EXPECT_EQ(modeOf(f.file()), 0600u);
  EXPECT_EQ(disk["nativeVersion"], 5);
  for (const auto& [key, def] : AppSettings::defaults().items())
    if (key != "remote") {
      EXPECT_EQ(disk[key], def) << key;
    }
  EXPECT_EQ(disk["remote"]["enabled"], false);
  EXPECT_EQ(disk["remote"]["port"], 8797);
  EXPECT_EQ(disk["remote"]["token"].get<std::string>().size(), 24u);
  EXPECT_FALSE(f.log.contains("settings: migrated"));
}

TEST(AppSettings, KeyPathsReadAndWrite) {
  struct Case {
    const char* name;
    json start;
    KeyPath path;
    std::optional<json> value;
    json expected;
  };
  std::vector<Case> cases{
      {"remove below a missing dictionary creates it", json::object(), {"ui", "camLook"}, std::nullopt, {{"ui", json::object()}}},
      {"a number on the way becomes a dictionary", {{"a", 3}}, {"a", "b"}, 1, {{"a", {{"b", 1}}}}},
      {"top-level store", {{"x", 1}}, {"y"}, "t", {{"x", 1}, {"y", "t"}}},
      {"nested remove keeps siblings", {{"r", {{"a", 1}, {"b", 2}}}}, {"r", "a"}, std::nullopt, {{"r", {{"b", 2}}}}},
      {"empty path leaves all", {{"x", 1}}, {}, 5, {{"x", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(AppSettings::put(c.start, c.path, c.value), c.expected) << c.name;

  Fixture f;
  AppSettings s(f.setup());
  s.set({"ui", "n"}, 2);
  s.set({"ui", "t"}, "yes");
  s.set({"ui", "z"}, 0);
  EXPECT_TRUE(s.uiBool("n", false));
  EXPECT_FALSE(s.uiBool("z", true));
  EXPECT_TRUE(s.uiBool("t", true));
  EXPECT_FALSE(s.uiBool("t", false));
  EXPECT_TRUE(s.value({}).contains("mode"));
  EXPECT_TRUE(s.value({"nope", "deeper"}).is_null());
}

TEST(AppSettings, ObserversSeeEachChangeAndEmptyPathDoesNothing) {
  Fixture f;
  AppSettings s(f.setup());
  f.settle(s);
  std::vector<std::string> seen;
  s.onChange.push_back([&] { seen.push_back(AppSettings::pathText(s.changedPath)); });
  s.set({}, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(s.dirty().empty());
  s.set({"theme"}, "light");
  s.set({"theme"}, "light");
  s.set({"recording", "dir"}, "/x");
  EXPECT_EQ(seen, (std::vector<std::string>{"theme", "theme", "recording.dir"}));
  EXPECT_EQ(s.dirty(), (std::vector<KeyPath>{{"theme"}, {"recording", "dir"}}));
}

TEST(AppSettings, BurstEndsInOneWriteHalfASecondAfterTheLast) {
  Fixture f;
  AppSettings s(f.setup());
  f.settle(s);
  int before = f.writes;
  for (int i = 0; i < 3; ++i) {
    s.set({"bitrate"}, 4000 + i);
    f.time.clock.advance(0.2);
    f.settle(s);
  }
  EXPECT_EQ(f.writes, before);
  f.time.clock.advance(0.29);
  f.settle(s);
  EXPECT_EQ(f.writes, before);
  f.time.clock.advance(0.02);
  f.settle(s);
  EXPECT_EQ(f.writes, before + 1);
  EXPECT_EQ(f.onDisk()["bitrate"], 4002);
}

TEST(AppSettings, SaveMergesOnlyChangedPathsIntoTheFileOnDisk) {
  Fixture f;
  AppSettings s(f.setup());
  f.settle(s);
  json disk = f.onDisk();
  disk["otherWriter"] = {{"kept", true}};
  disk["theme"] = "set elsewhere";
  writeFile(f.file(), disk.dump());
  s.set({"bitrate"}, 1234);
  s.save(true);
  json after = f.onDisk();
  EXPECT_EQ(after["otherWriter"]["kept"], true);
  EXPECT_EQ(after["theme"], "set elsewhere");
  EXPECT_EQ(after["bitrate"], 1234);
  s.remove({"bitrate"});
  s.save(true);
  EXPECT_FALSE(f.onDisk().contains("bitrate"));
}

TEST(AppSettings, FailingWriteIsRetriedTenSecondsLaterAndToldOnce) {
  Fixture f;
  AppSettings s(f.setup());
  f.settle(s);
  f.failing = true;
  s.set({"theme"}, "light");
  f.time.clock.advance(0.5);
  f.settle(s);
  EXPECT_TRUE(s.saveFailing());
  EXPECT_EQ(s.dirty(), (std::vector<KeyPath>{{"theme"}}));
  EXPECT_TRUE(f.log.contains("settings: could not write settings.json"));
  f.time.clock.advance(9.9);
  f.settle(s);
  EXPECT_NE(f.onDisk()["theme"], "light");
  f.failing = false;
  f.time.clock.advance(0.2);
  f.settle(s);
  EXPECT_EQ(f.onDisk()["theme"], "light");
  EXPECT_FALSE(s.saveFailing());
  EXPECT_TRUE(f.log.contains("settings: saved again"));
  auto lines = f.log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("Settings could not be saved") != std::string::npos; }), 1);
}

TEST(AppSettings, AFileThatTurnedUnreadableIsSetAsideBeforeTheNextSave) {
  Fixture f;
  AppSettings s(f.setup());
  f.settle(s);
  writeFile(f.file(), "{half written");
  s.set({"theme"}, "light");
  s.save(true);
  EXPECT_EQ(f.onDisk()["theme"], "light");
  bool kept = false;
  for (const auto& e : std::filesystem::directory_iterator(f.dir.path() + "/data"))
    if (e.path().filename().string().rfind("settings.json.broken-", 0) == 0) kept = readFile(e.path().string()) == "{half written";
  EXPECT_TRUE(kept);
}

TEST(AppSettings, UnreadableFileIsSetAsideAndTheStoreCarriesOn) {
  Fixture f;
  f.writeSettings(json::array({1, 2}));
  AppSettings s(f.setup());
  f.settle(s);
  ASSERT_TRUE(s.brokenKept().has_value());
  EXPECT_EQ(s.brokenKept()->rfind("settings.json.broken-", 0), 0u);
  EXPECT_EQ(readFile(f.dir.path() + "/data/" + *s.brokenKept()), "[1,2]");
  EXPECT_TRUE(f.log.contains("settings: settings.json could not be read, kept as " + *s.brokenKept()));
  json disk = f.onDisk();
  EXPECT_EQ(disk["nativeVersion"], 5);
  EXPECT_EQ(disk["theme"], "dark");
  EXPECT_EQ(disk["remote"]["token"].get<std::string>().size(), 24u);
  f.time.clock.advance(20);
  EXPECT_TRUE(f.log.contains("settings: toast shown (no window)"));
}

TEST(AppSettings, FirstRunInheritsAFilteredCopyOfTheEarlierEdition) {
  Fixture f;
  f.writeEarlier({{"theme", "light"},
                  {"studio", {{"x", 1}}},
                  {"remote", {{"token", "theirs"}}},
                  {"hotkeys", {{"toggleLive", "F1"}}},
                  {"production", {{"muted", true}}},
                  {"ui", {{"director", {{"on", true}, {"k", 1}}}, {"captions", {{"show", true}}}, {"call", {{"on", true}, {"x", 1}}}, {"other", 1}}}});
  AppSettings s(f.setup());
  EXPECT_TRUE(s.firstRun());
  EXPECT_EQ(s["theme"], "light");
  EXPECT_FALSE(s.value({}).contains("studio"));
  EXPECT_NE(s.value({"remote", "token"}), "theirs");
  EXPECT_EQ(s.value({"hotkeys", "toggleLive"}), "");
  EXPECT_EQ(s.value({"production", "muted"}), false);
  EXPECT_EQ(s.ui("director"), json({{"on", false}, {"k", 1}}));
  EXPECT_EQ(s.ui("captions"), json({{"show", false}}));
  EXPECT_EQ(s.ui("call"), json({{"x", 1}}));
  EXPECT_TRUE(s.ui("other").is_null());
}

TEST(AppSettings, VersionZeroFileMigratesThroughEveryStep) {
  Fixture f;
  f.writeEarlier({{"schedule", {{{"id", "b"}}}}, {"automation", {{"goLiveOnSource", true}, {"endAfterSourceLostMin", 3}}}});
  f.writeSettings({{"remote", {{"enabled", true}, {"port", 1}, {"token", "old"}}},
                   {"keys", {{"go", {{"key", "g"}, {"global", true}}}, {"stop", json::object()}}},
                   {"hotkeys", {{"toggleLive", "CommandOrControl+Shift+L"}, {"toggleMute", "Alt+M"}}},
                   {"schedule", {{{"id", "a"}}, {{"id", "b"}}, {{"id", "c"}}}},
                   {"automation", {{"goLiveOnSource", true}, {"endAfterSourceLostMin", 3}}},
                   {"recording", {{"dir", "/rec"}}}});
  AppSettings s(f.setup());
  f.settle(s);
  EXPECT_TRUE(f.log.contains("settings: migrated to native v5 (remote, keys, hotkeys, schedule, automation, nativeVersion)"));
  json disk = f.onDisk();
  EXPECT_EQ(disk["nativeVersion"], 5);
  EXPECT_EQ(disk["remote"]["enabled"], false);
  EXPECT_NE(disk["remote"]["token"], "old");
  EXPECT_EQ(disk["keys"], json({{"go", {{"key", "g"}}}, {"stop", json::object()}}));
  EXPECT_EQ(disk["hotkeys"]["toggleLive"], "");
  EXPECT_EQ(disk["hotkeys"]["toggleMute"], "Alt+M");
  EXPECT_EQ(disk["schedule"], json({{{"id", "a"}}, {{"id", "c"}}}));
  EXPECT_EQ(disk["automation"], AppSettings::defaults()["automation"]);
  // Defaults fill one level into existing dictionaries, in memory.
  EXPECT_EQ(s.value({"recording", "dir"}), "/rec");
  EXPECT_EQ(s.value({"recording", "audioOnly"}), false);
}

TEST(AppSettings, LaterVersionsRunOnlyTheirSteps) {
  struct Case {
    const char* name;
    json ours;
    json theirs;
    std::string line;  // empty: no migration line
    std::function<void(const AppSettings&)> check;
  };
  std::vector<Case> cases{
      {"v5, token equal to the earlier edition's",
       {{"nativeVersion", 5}, {"remote", {{"enabled", true}, {"port", 8797}, {"token", "same"}}}},
       {{"remote", {{"token", "same"}}}},
       "settings: migrated to native v5 (remote)",
       [](const AppSettings& s) {
         EXPECT_NE(s.value({"remote", "token"}), "same");
         EXPECT_EQ(s.value({"remote", "enabled"}), false);
       }},
      {"v5, different token", {{"nativeVersion", 5}, {"remote", {{"token", "mine"}}}}, {{"remote", {{"token", "theirs"}}}}, "",
       [](const AppSettings& s) { EXPECT_EQ(s.value({"remote", "token"}), "mine"); }},
      {"v2 crew sharing a key",
       {{"nativeVersion", 2}, {"ui", {{"crew", {{"keys", {{"a", "k1"}, {"b", "k2"}}}}}, {"crewOn", true}, {"x", 1}}}},
       {{"ui", {{"crew", {{"keys", {{"z", "k2"}}}}}}}},
       "settings: migrated to native v5 (ui, nativeVersion)",
       [](const AppSettings& s) { EXPECT_EQ(s.obj("ui"), json({{"x", 1}})); }},
      {"v3 director equal and on",
       {{"nativeVersion", 3}, {"ui", {{"director", {{"on", true}}}}}},
       {{"ui", {{"director", {{"on", true}}}}}},
       "settings: migrated to native v5 (ui.director, nativeVersion)",
       [](const AppSettings& s) { EXPECT_EQ(s.ui("director"), json({{"on", false}})); }},
      {"v3 director already off", {{"nativeVersion", 3}, {"ui", {{"director", {{"on", false}}}}}}, {{"ui", {{"director", {{"on", false}}}}}},
       "settings: migrated to native v5 (nativeVersion)", [](const AppSettings&) {}},
      {"v4 muted in both", {{"nativeVersion", 4}, {"production", {{"muted", true}}}}, {{"production", {{"muted", true}}}},
       "settings: migrated to native v5 (production.muted, nativeVersion)",
       [](const AppSettings& s) { EXPECT_EQ(s.value({"production", "muted"}), false); }},
      {"v4 muted only here", {{"nativeVersion", 4}, {"production", {{"muted", true}}}}, json::object(),
       "settings: migrated to native v5 (nativeVersion)", [](const AppSettings& s) { EXPECT_EQ(s.value({"production", "muted"}), true); }},
      {"v1 automation differing stays", {{"nativeVersion", 1.7}, {"automation", {{"goLiveOnSource", true}}}},
       {{"automation", {{"goLiveOnSource", false}}}}, "settings: migrated to native v5 (hotkeys, schedule, automation, nativeVersion)",
       [](const AppSettings& s) { EXPECT_EQ(s.value({"automation", "goLiveOnSource"}), true); }},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.writeEarlier(c.theirs);
    f.writeSettings(c.ours);
    AppSettings s(f.setup());
    f.settle(s);
    SCOPED_TRACE(c.name);
    if (c.line.empty()) EXPECT_FALSE(f.log.contains("settings: migrated"));
    else EXPECT_TRUE(f.log.contains(c.line)) << (f.log.lines().empty() ? "" : f.log.lines().back());
    c.check(s);
    EXPECT_EQ(s["nativeVersion"], 5);
  }
}
