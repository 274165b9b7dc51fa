#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>
#include <thread>

#include "App/Actions/Actions.h"
#include "Model/AppSettings.h"
#include "Support/TestSupport.h"

namespace {
Scene scene(const std::string& id, const std::string& kind = "", std::optional<std::string> parent = std::nullopt) {
  Scene s;
  s.id = id;
  s.kind = kind;
  s.parent = std::move(parent);
  return s;
}

void drain() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A studio of five top-level scenes (one a playlist with two members) behind the switcher,
// recording what the built-in ids asked of it.
struct FakeEngine {
  Studio studio;
  std::string program = "s1";
  std::vector<std::string> calls;

  FakeEngine() {
    studio.scenes = {scene("s1"), scene("s2"), scene("list", "playlist"), scene("m1", "", "list"), scene("m2", "", "list"),
                     scene("s3"), scene("s4")};
    auto& sw = Actions::switcher();
    sw.studio = [this] { return &studio; };
    sw.take = [this] { calls.push_back("take"); };
    sw.cut = [this] { calls.push_back("cut"); };
    sw.setPreview = [this](const std::string& id) { calls.push_back("preview " + id); };
    sw.programId = [this] { return program; };
    Actions::playPlaylistScene() = [this](const std::string& id) { calls.push_back("play " + id); };
  }
  ~FakeEngine() {
    Actions::switcher() = {};
    Actions::playPlaylistScene() = nullptr;
    AppSettings::shared().remove({"ui", "call"});
  }
};
}  // namespace

TEST(Actions, CatalogueIsFixedAndGrouped) {
  const auto& list = Actions::list();
  ASSERT_EQ(list.size(), 84u);
  std::set<std::string> ids;
  for (const auto& a : list) EXPECT_TRUE(ids.insert(a.id).second) << "repeated id " << a.id;
  struct Case {
    size_t index;
    const char *id, *group, *label;
  };
  const Case cases[] = {{0, "take", "Studio", "Auto transition (Take)"},
                        {3, "preview:1", "Studio", "Preview scene 1"},
                        {21, "take:9", "Studio", "Take scene 9 now"},
                        {42, "director", "Studio", "Auto-director on / off"},
                        {46, "gfx:marquee", "Streamer graphics", "Ticker on / off"},
                        {64, "layout:6", "Layout", "Layout 6 (from the Layout bar)"},
                        {68, "gfx:clear", "Streamer graphics", "Clear all graphics"},
                        {82, "video:6", "Video", "Play video 6 (from your Videos)"},
                        {83, "comment:hide", "Streamer graphics", "Hide the comment on screen"}};
  for (const auto& c : cases) {
    EXPECT_EQ(list[c.index].id, c.id);
    EXPECT_EQ(list[c.index].group, c.group) << c.id;
    EXPECT_EQ(list[c.index].label, c.label) << c.id;
  }
  EXPECT_EQ(Actions::groups(), (std::vector<std::string>{"Studio", "App", "Streamer graphics", "Slides", "Lyrics", "Scripture", "Website",
                                                          "Layout", "You", "Music", "Video"}));
}

TEST(Actions, SwitchingIdsNeedAnEngine) {
  EXPECT_TRUE(Actions::has("take"));
  EXPECT_FALSE(Actions::has("take:1")) << "no switcher: no scene to address";
  EXPECT_FALSE(Actions::has("preview:1"));
  EXPECT_FALSE(Actions::run("take"));
  EXPECT_FALSE(Actions::run("preview:1"));
  EXPECT_FALSE(Actions::run("no-such-id"));
}

TEST(Actions, NumberedIdsAddressTheGridScenes) {
  FakeEngine e;
  struct Case {
    const char* id;
    bool result;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"preview:2", true, {"preview s2"}},
      {"preview:03", true, {}},  // the playlist scene counts but is never put on Preview
      {"preview:4", true, {"preview s3"}},  // playlist members do not count
      {"take:1", true, {}},  // already on Program
      {"take:2", true, {"preview s2", "take"}},
      {"take:3", true, {"play list"}},
      {"take:7", false, {}},  // a catalogue id addressing no scene
      {"take:12", false, {}},
      {"take:99", false, {}},
      {"take:0", false, {}},
      {"take:x", false, {}},
      {"take:+2", false, {}},
      {"preview:", false, {}},
      {"take", true, {"take"}},
      {"cut", true, {"cut"}},
      {"studio", true, {}},  // no view switch installed: nothing happens, still meant something
  };
  for (const auto& c : cases) {
    e.calls.clear();
    EXPECT_EQ(Actions::run(c.id), c.result) << c.id;
    EXPECT_EQ(e.calls, c.calls) << c.id;
  }
}

TEST(Actions, NumberedIdsAreThereOnlyWhileTheirSceneIs) {
  FakeEngine e;
  // Five grid scenes: s1, s2, the playlist, s3, s4.
  for (int n = 1; n <= 9; ++n)
    for (const char* kind : {"preview:", "take:"})
      EXPECT_EQ(Actions::has(kind + std::to_string(n)), n <= 5) << kind << n;
  e.studio.scenes.resize(3);  // s1, s2 and the playlist (its members stay out of the grid)
  EXPECT_TRUE(Actions::has("preview:3"));
  EXPECT_FALSE(Actions::has("preview:4"));
  Actions::switcher().setPreview = nullptr;
  EXPECT_FALSE(Actions::has("preview:1")) << "an engine that cannot switch";
  // The menus hear when the grid changes, once per turn.
  drain();
  int told = 0;
  Actions::onRegister().push_back([&] { ++told; });
  Actions::changed();
  Actions::changed();
  drain();
  EXPECT_EQ(told, 1);
  Actions::onRegister().back() = nullptr;
}

TEST(Actions, TheCallSceneLeavesTheGridUnlessTheShowAsks) {
  FakeEngine e;
  AppSettings::shared().set({"ui", "call"}, json{{"sceneId", "s1"}});
  e.program = "none";
  Actions::run("take:1");
  EXPECT_EQ(e.calls, (std::vector<std::string>{"preview s2", "take"}));
  e.studio.raw["showStreamerScene"] = true;
  e.calls.clear();
  Actions::run("take:1");
  EXPECT_EQ(e.calls, (std::vector<std::string>{"preview s1", "take"}));
  AppSettings::shared().set({"ui", "call"}, json("not a dictionary"));
  e.studio.raw.erase("showStreamerScene");
  EXPECT_EQ(Actions::gridScenes().size(), 5u);
}

TEST(Actions, HandlersWinAndObserversHearOncePerTurn) {
  FakeEngine e;
  drain();
  int notified = 0;
  Actions::onRegister().push_back([&] { ++notified; });
  std::vector<std::string> ran;
  for (int i = 0; i < 10; ++i) Actions::registerHandler("test:" + std::to_string(i), [&ran, i] { ran.push_back(std::to_string(i)); });
  Actions::registerHandler("cut", [&] { ran.push_back("own cut"); });
  EXPECT_EQ(notified, 0);  // told after the turn, not during it
  drain();
  EXPECT_EQ(notified, 1);

  EXPECT_TRUE(Actions::run("cut"));
  EXPECT_TRUE(Actions::run("test:3"));  // registered outside the catalogue: still runs
  EXPECT_EQ(ran, (std::vector<std::string>{"own cut", "3"}));
  EXPECT_TRUE(e.calls.empty());

  // A default never replaces the first handler and tells nobody.
  Actions::registerHandler("mixer", [&] { ran.push_back("first mixer"); });
  drain();
  Actions::registerDefault("mixer", [&] { ran.push_back("second mixer"); });
  drain();
  EXPECT_EQ(notified, 2);
  Actions::run("mixer");
  EXPECT_EQ(ran.back(), "first mixer");
  Actions::onRegister().back() = nullptr;
}

TEST(Actions, OffTheMainThreadTheWorkIsQueued) {
  std::vector<std::string> ran;
  Actions::registerHandler("test:run:next", [&] { ran.push_back("next"); });
  Actions::registerHandler("monitor", [&] { ran.push_back("monitor"); });
  bool outside = true, inside = false;
  std::thread([&] {
    outside = Actions::run("test:run:next");  // not in the catalogue: false, yet it runs
    inside = Actions::run("monitor");
  }).join();
  EXPECT_FALSE(outside);
  EXPECT_TRUE(inside);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(TestSupport::waitUntil([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"next", "monitor"}));
}

TEST(Actions, UnhandledListsTheCatalogueIdsNobodyServes) {
  auto before = Actions::unhandled();
  for (const auto& id : before) EXPECT_FALSE(id == "take" || id == "cut" || id == "studio") << id;
  EXPECT_NE(std::find(before.begin(), before.end(), "preview:1"), before.end()) << "no engine: no scene 1";
  ASSERT_NE(std::find(before.begin(), before.end(), "record"), before.end());
  Actions::registerHandler("record", [] {});
  auto after = Actions::unhandled();
  before.erase(std::find(before.begin(), before.end(), "record"));
  EXPECT_EQ(after, before);
}
