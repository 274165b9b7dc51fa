// Show backups: when one is kept, pruning to the newest 30, private files, safe ids, restore.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>

#include "Helpers/Files.h"
#include "Model/Backups.h"
#include "ShowFixture.h"

using namespace TestSupport;

namespace {
json showWith(int scenes, int sources) { return studioWith(scenes, sources).toJSON(); }

void settle(Backups& b) {
  b.drain(10);
  QCoreApplication::processEvents();
}
}  // namespace

TEST(Backups, RemovalsKeepTheStateBeforeWithAReasonNamingThem) {
  struct Case {
    int scenes, sources, scenesAfter, sourcesAfter;
    std::string reason;  // empty: nothing kept
  };
  std::vector<Case> cases{
      {3, 1, 1, 1, "Before removing 2 scenes"},
      {3, 2, 2, 1, "Before removing 1 scene and 1 source"},
      {1, 3, 1, 1, "Before removing 2 sources"},
      {2, 1, 1, 2, "Before removing 1 scene"},
      {1, 1, 2, 3, ""},
  };
  for (const auto& c : cases) {
    ShowFixture f;
    Backups b(f.dir.path() + "/backups");
    f.settings->set({"studio"}, showWith(c.scenes, c.sources));
    b.saved();
    f.time.clock.advance(1);
    b.saved();  // the first change after start is kept as "While you worked"
    settle(b);
    f.settings->set({"studio"}, showWith(c.scenesAfter, c.sourcesAfter));
    b.saved();
    settle(b);
    auto versions = b.list();
    SCOPED_TRACE(c.reason);
    if (c.reason.empty()) {
      EXPECT_EQ(versions.size(), 1u);
      continue;
    }
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].reason, c.reason);
    EXPECT_EQ(versions[0].scenes, c.scenes) << "the state before the removal";
    EXPECT_EQ(versions[0].sources, c.sources);
  }
}

TEST(Backups, ChangesAreKeptEveryFiveMinutesWhenTheSignatureMoved) {
  ShowFixture f;
  Backups b(f.dir.path() + "/backups");
  f.settings->set({"studio"}, showWith(1, 0));
  b.saved();
  f.settings->set({"studio", "scenes", }, showWith(2, 0)["scenes"]);
  b.saved();
  settle(b);
  ASSERT_EQ(b.list().size(), 1u);
  EXPECT_EQ(b.list()[0].reason, "While you worked");

  f.settings->set({"studio", "scenes"}, showWith(3, 0)["scenes"]);
  f.time.clock.advance(299);
  b.saved();
  settle(b);
  EXPECT_EQ(b.list().size(), 1u) << "within 300 s";

  f.time.clock.advance(2);
  f.settings->set({"streamerShow"}, "only the streamer show moved");
  f.settings->set({"studio", "show"}, json{{"name", "Renamed"}});
  b.saved();
  settle(b);
  EXPECT_EQ(b.list().size(), 2u) << "scenes changed since the last backup";
  f.time.clock.advance(301);
  f.settings->set({"studio", "show"}, json{{"name", "Renamed again"}});
  b.saved();
  settle(b);
  EXPECT_EQ(b.list().size(), 2u) << "a name alone is not a change worth a backup";
}

TEST(Backups, AfterThirtyOneBackupsThirtyPrivateFilesRemain) {
  ShowFixture f;
  Backups b(f.dir.path() + "/backups");
  f.settings->set({"studio"}, showWith(1, 0));
  b.saved();
  for (int i = 0; i < 31; ++i) {
    f.time.clock.advance(301);
    f.settings->set({"studio", "programId"}, "p" + std::to_string(i));
    b.saved();
  }
  settle(b);
  auto names = b.files();
  ASSERT_EQ(names.size(), 30u);
  for (const auto& n : names) {
    struct stat st {};
    ASSERT_EQ(::stat((b.folder() + "/" + n).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << n;
    EXPECT_EQ(json::parse(readFile(b.folder() + "/" + n))["reason"], "While you worked");
  }
  EXPECT_EQ(json::parse(readFile(b.folder() + "/" + names.front()))["studio"]["programId"], "p30");
  EXPECT_EQ(json::parse(readFile(b.folder() + "/" + names.back()))["studio"]["programId"], "p1") << "the oldest went";
}

TEST(Backups, IdsThatCouldLeaveTheFolderAreRefused) {
  ShowFixture f;
  Backups b(f.dir.path() + "/backups");
  writeFile(f.dir.path() + "/show-x.json", "{}");
  for (const std::string id : {"", "../show-x", "a/b", "a.b", "..", "x y"}) {
    EXPECT_FALSE(b.load(id)) << id;
    EXPECT_FALSE(b.restore(id)) << id;
  }
}

TEST(Backups, RestoreKeepsTheCurrentStateFirstAndAppliesTheBackup) {
  ShowFixture f;
  f.studio = studioWith(1, 1);
  f.settle();
  Backups b(f.dir.path() + "/backups");
  f.settings->set({"production"}, json{{"muted", false}, {"mine", 1}});
  f.settings->set({"ui", "call"}, json{{"room", "current"}});
  json old = showWith(3, 2);
  old["show"] = {{"id", "old"}, {"name", "Old show"}};
  Files::makeFolders(b.folder());
  writeFile(b.folder() + "/show-2020-01-01T00-00-00-000Z-001.json",
            json({{"studio", old}, {"production", {{"muted", true}}}, {"call", nullptr}, {"stageBg", "blue"}, {"streamerShow", nullptr},
                  {"at", 1}, {"reason", "While you worked"}})
                .dump());
  ASSERT_TRUE(b.restore("2020-01-01T00-00-00-000Z-001"));
  settle(b);
  EXPECT_EQ(f.studio.scenes.size(), 3u);
  EXPECT_EQ(f.settings->value({"production"}), json({{"muted", true}, {"mine", 1}}));
  EXPECT_EQ(f.settings->value({"ui", "call"}), json({{"room", "current"}})) << "a null call leaves the setting";
  EXPECT_EQ(f.settings->value({"ui", "stageBg"}), "blue");
  auto versions = b.list();
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].reason, "Before restoring an earlier version");
  EXPECT_EQ(versions[0].scenes, 1);
  EXPECT_EQ(versions[1].name, "Old show");
  b.saved();
  settle(b);
  EXPECT_EQ(b.list().size(), 2u) << "right after a restore the restored state is the one compared with";
}
