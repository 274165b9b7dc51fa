#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Helpers/Files.h"
#include "Model/DataRoot.h"
#include "Model/TestRun.h"
#include "Support/TestSupport.h"

namespace {
struct Fixture {
  TestSupport::TempDir tmp;
  std::string home = tmp.file("home");
  std::string real = home + "/.local/share/Varnlight Native";
  std::string earlier = home + "/.config/Varnlight";
  std::string base = tmp.file("base");
  Fixture() {
    Files::makeFolders(real + "/shows");
    Files::makeFolders(earlier);
    Files::makeFolders(base);
    TestSupport::writeFile(real + "/settings.json", "{\"real\":true}");
    TestSupport::writeFile(real + "/shows/a.json", "{}");
    TestSupport::writeFile(real + "/shows/.hidden", "h");
    TestSupport::writeFile(real + "/.tmp-settings", "x");
    Files::makeFolders(real + "/Varnlight crew files");
    ::symlink("/etc/passwd", (real + "/link").c_str());
  }
  DataRoot::Inputs inputs(std::vector<std::string> args, std::string env = {}) const {
    DataRoot::Inputs in;
    in.args = std::move(args);
    in.args.insert(in.args.begin(), "varnlight");
    in.envDataDir = std::move(env);
    in.real = real;
    in.earlier = earlier;
    in.home = home;
    in.scratchBase = base;
    in.pid = 42;
    in.seconds = 1000;
    in.test = ShowStore::hookArgsOf(in.args) || !in.envDataDir.empty();
    return in;
  }
};
}  // namespace

TEST(TestRun, SwitchesDecideTestRunAndAutosave) {
  struct Case {
    std::vector<std::string> args;
    bool hook;
    bool autosave;
  };
  const Case cases[] = {
      {{"varnlight"}, false, true},
      {{"varnlight", "--view", "streamer"}, false, true},
      {{"varnlight", "--show", "x.json"}, true, false},
      {{"varnlight", "--"}, true, false},
      {{"varnlight", "--show", "x", "--autosave"}, true, true},
      {{"varnlight", "--no-autosave"}, false, false},
      {{"varnlight", "--cpu-log", "value-not-a-switch"}, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowStore::hookArgsOf(c.args), c.hook) << c.args.back();
    EXPECT_EQ(ShowStore::autosaveOf(c.args), c.autosave) << c.args.back();
  }
}

TEST(DataRoot, NormalRunUsesTheRealFolderUntouched) {
  Fixture f;
  auto d = DataRoot::decide(f.inputs({}));
  EXPECT_EQ(d.dir, f.real);
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0], "data: " + f.real + "\ntest run: no");
}

TEST(DataRoot, RefusedFoldersAreNamedWithTheirReason) {
  Fixture f;
  ::symlink(f.real.c_str(), f.tmp.file("into-real").c_str());
  const std::pair<std::string, const char*> cases[] = {
      {f.real, "the real data folder"},       {f.real + "/shows", "the real data folder"},
      {f.home, "the real data folder"},       {"/", "the real data folder"},
      {f.earlier, "the Electron app's folder"}, {f.tmp.file("into-real"), "the real data folder"},
      {f.real + "/../Varnlight Native/x", "the real data folder"},
  };
  for (const auto& [path, reason] : cases) {
    auto why = DataRoot::refusedBy(path, f.real, f.earlier);
    ASSERT_TRUE(why) << path;
    EXPECT_EQ(*why, reason) << path;
  }
  EXPECT_FALSE(DataRoot::refusedBy(f.tmp.file("fresh"), f.real, f.earlier));
}

TEST(DataRoot, ChosenFolderIsSeededOnceWithoutLinksHiddenEntriesOrCrewFiles) {
  Fixture f;
  std::string chosen = f.tmp.file("chosen");
  auto d = DataRoot::decide(f.inputs({}, chosen));
  EXPECT_EQ(d.dir, chosen);
  EXPECT_EQ(TestSupport::readFile(chosen + "/settings.json"), "{\"real\":true}");
  EXPECT_TRUE(Files::exists(chosen + "/shows/.hidden"));
  EXPECT_FALSE(Files::exists(chosen + "/.tmp-settings"));
  EXPECT_FALSE(Files::exists(chosen + "/link"));
  EXPECT_FALSE(Files::exists(chosen + "/Varnlight crew files"));
  EXPECT_EQ(TestSupport::readFile(chosen + "/.seeded"), f.real);
  bool sawLink = false, sawCrew = false;
  for (const auto& l : d.lines) {
    sawLink |= l == "data: seed skipped a symlink, " + f.real + "/link";
    sawCrew |= l == "data: seed skipped " + f.real + "/Varnlight crew files (crew files)";
  }
  EXPECT_TRUE(sawLink);
  EXPECT_TRUE(sawCrew);

  // A second run keeps what test runs wrote and copies nothing again.
  TestSupport::writeFile(chosen + "/settings.json", "{\"mine\":1}");
  TestSupport::writeFile(f.real + "/new.json", "{}");
  DataRoot::decide(f.inputs({}, chosen));
  EXPECT_EQ(TestSupport::readFile(chosen + "/settings.json"), "{\"mine\":1}");
  EXPECT_FALSE(Files::exists(chosen + "/new.json"));
}

TEST(DataRoot, RefusedChoiceFallsBackToAScratchRoot) {
  Fixture f;
  auto d = DataRoot::decide(f.inputs({}, f.real));
  EXPECT_EQ(d.dir, f.base + "/run-42-1000");
  EXPECT_EQ(d.lines.front(), "data: VL_DATA_DIR names the real data folder, using a scratch root");
  EXPECT_EQ(TestSupport::readFile(f.real + "/settings.json"), "{\"real\":true}");
}

TEST(DataRoot, WithoutAPrivateBaseTheScratchRootIsAFreshPrivateFolder) {
  Fixture f;
  TestSupport::TempDir tmp;
  const char* before = std::getenv("TMPDIR");
  std::string saved = before ? before : "";
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  // A folder planted under the name an earlier version would have used is never taken.
  Files::makeFolders(tmp.file("run-42-1000"));
  auto in = f.inputs({}, f.real);
  in.scratchBase.clear();
  auto d = DataRoot::decide(in);
  before ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
  EXPECT_EQ(Files::folderOf(d.dir), tmp.path());
  EXPECT_EQ(Files::nameOf(d.dir).rfind("varnlight-native-run-42-1000-", 0), 0u) << d.dir;
  struct stat st;
  ASSERT_EQ(::lstat(d.dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(TestSupport::readFile(d.dir + "/settings.json"), "{\"real\":true}");  // seeded all the same
}

TEST(DataRoot, CheckSwitchAnswersWithoutDecidingAFolder) {
  Fixture f;
  auto d = DataRoot::decide(f.inputs({"--dataroot-check", "~"}));
  ASSERT_TRUE(d.checkLine);
  EXPECT_EQ(*d.checkLine, "dataroot-check: " + f.home + " → refused (the real data folder)");
  d = DataRoot::decide(f.inputs({"--dataroot-check", "~/elsewhere"}));
  EXPECT_EQ(*d.checkLine, "dataroot-check: " + f.home + "/elsewhere → accepted");
  d = DataRoot::decide(f.inputs({"--dataroot-check"}));
  EXPECT_FALSE(d.checkLine);
}

TEST(DataRoot, WriteGuardAllowsOnlyTheRunsOwnAndTemporaryPlaces) {
  Fixture f;
  std::string dataDir = f.tmp.file("data");
  Files::makeFolders(dataDir);
  ::symlink(f.real.c_str(), f.tmp.file("sneaky").c_str());
  const std::vector<std::string> temps = {f.tmp.file("t")};
  Files::makeFolders(temps[0]);
  const std::pair<std::string, bool> cases[] = {
      {dataDir + "/Recordings/a.mp4", true},
      {dataDir, false},
      {temps[0] + "/x/y.mkv", true},
      {temps[0], false},
      {f.real + "/Recordings/a.mp4", false},
      {f.tmp.file("sneaky") + "/new/a.mp4", false},
      {f.home + "/Videos/a.mp4", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(DataRoot::allowedBy(path, f.real, dataDir, temps), ok) << path;
}

TEST(DataRoot, PrivateBaseIsOwnedAndClosed) {
  auto base = DataRoot::privateBase();
  ASSERT_TRUE(base);
  struct stat st;
  ASSERT_EQ(::lstat(base->c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, ::getuid());
}
