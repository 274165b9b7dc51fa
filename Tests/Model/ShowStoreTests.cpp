// The show store: working copy, autosave passes, dirty tracking, show files and the questions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "Helpers/Files.h"
#include "Model/DataRoot.h"
#include "ShowFixture.h"

using namespace TestSupport;

TEST(ShowStore, AutosaveCopiesTheShowKeyByKeyAndKeepsThisComputersKeys) {
  ShowFixture f;
  f.settings->set({"studio"}, json{{"resolution", "1280x720"}, {"monitors", {{"a", 1}}}, {"oldKey", 1}, {"panel", "mixer"}});
  f.studio = studioWith(2, 1);
  f.studio.raw["resolution"] = "1920x1080";
  f.studio.raw["zoomName"] = "Booth";
  f.studio.raw["extra"] = {{"kept", true}};
  f.settle();
  json wc = f.wc();
  EXPECT_EQ(wc["scenes"].size(), 2u);
  EXPECT_EQ(wc["extra"]["kept"], true);
  EXPECT_EQ(wc["resolution"], "1280x720") << "a machine key already in the working copy is never overwritten";
  EXPECT_EQ(wc["zoomName"], "Booth") << "a missing machine key is seeded";
  EXPECT_EQ(wc["monitors"], json({{"a", 1}}));
  EXPECT_EQ(wc["panel"], "mixer");

  f.change([](Studio& s) { s.raw.erase("extra"); });
  f.time.clock.advance(0.6);
  wc = f.wc();
  EXPECT_FALSE(wc.contains("extra")) << "a key gone from the show leaves the working copy";
  EXPECT_TRUE(wc.contains("monitors")) << "local keys are never removed";
}

TEST(ShowStore, NonFiniteValuesAreStoredAsZeroAndReportedOnce) {
  ShowFixture f;
  f.studio = studioWith(1, 0);
  f.studio.raw["meter"] = {{"gain", NAN}, {"ok", 2}};
  f.settle();
  EXPECT_EQ(f.wc()["meter"], json({{"gain", 0}, {"ok", 2}}));
  f.change([](Studio& s) { s.raw["meter"]["ok"] = 3; });
  f.time.clock.advance(11);
  auto lines = f.log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "autosave: meter has a non-finite number, saved as 0"), 1);
  EXPECT_EQ(f.wc()["meter"]["ok"], 3);
}

TEST(ShowStore, DirtyFlagFollowsTheShowAfterItSettles) {
  ShowFixture f;
  f.studio = studioWith(2, 1);
  std::vector<bool> told;
  ShowStore::onDirty().push_back([&](bool d) { told.push_back(d); });
  ShowStore::attach();
  ShowStore::startAutosave();
  f.change([](Studio& s) { s.scenes[0].name = "Renamed while settling"; });
  f.time.clock.advance(5);
  EXPECT_FALSE(ShowStore::isDirty()) << "what happens in the first seconds is the baseline";

  struct Case {
    const char* name;
    std::function<void(Studio&)> edit;
    bool dirty;
  };
  std::vector<Case> cases{
      {"program switch", [](Studio& s) { s.programId = "sc1"; }, false},
      {"preview switch", [](Studio& s) { s.previewId = "sc0"; }, false},
      {"nested visible flag", [](Studio& s) { s.raw["graphics"] = {{"items", {{{"visible", true}}}}}; }, true},
      {"only the visible flag changes", [](Studio& s) { s.raw["graphics"]["items"][0]["visible"] = false; }, false},
      {"show identity", [](Studio& s) { s.raw["show"] = {{"id", "x"}, {"name", "Other"}}; }, false},
  };
  ShowStore::markSaved();
  for (const auto& c : cases) {
    f.change(c.edit);
    f.time.clock.advance(0.6);
    EXPECT_EQ(ShowStore::isDirty(), c.dirty) << c.name;
    ShowStore::markSaved();
  }
  told.clear();
  f.change([](Studio& s) { s.scenes.pop_back(); });
  f.time.clock.advance(0.6);
  f.change([](Studio& s) { s.scenes[0].name = "Again"; });
  f.time.clock.advance(0.6);
  EXPECT_TRUE(ShowStore::isDirty());
  ShowStore::markSaved();
  ShowStore::markSaved();
  EXPECT_EQ(told, (std::vector<bool>{true, false})) << "handlers hear each change of the flag once";
}

TEST(ShowStore, DelayedPassesCoalesceAndSkipTransitions) {
  ShowFixture f;
  f.studio = studioWith(1, 0);
  f.settle();
  ShowStore::scheduleTick(1.0);
  f.change([](Studio& s) { s.raw["a"] = 1; });  // asks for 0.5 s; the pending 1.0 s pass stays
  f.time.clock.advance(0.7);
  EXPECT_FALSE(f.wc().contains("a"));
  f.time.clock.advance(0.4);
  EXPECT_EQ(f.wc()["a"], 1);

  f.transition = true;
  f.change([](Studio& s) { s.raw["b"] = 1; });
  ShowStore::scheduleTick(0.5);
  f.time.clock.advance(0.6);
  EXPECT_FALSE(f.wc().contains("b")) << "no pass during a transition";
  f.transition = false;
  f.time.clock.advance(10);
  EXPECT_EQ(f.wc()["b"], 1) << "the 10 s timer writes it";
}

TEST(ShowStore, WorkingCopyChoosesWhereTheShowStartsFrom) {
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  TempDir fakeHome;
  ::setenv("HOME", fakeHome.path().c_str(), 1);
  std::filesystem::create_directories(fakeHome.path() + "/.config/Varnlight");
  writeFile(fakeHome.path() + "/.config/Varnlight/settings.json",
            json({{"studio",
                   {{"scenes", json::array({{{"id", "e1"}}})},
                    {"sources", {{{"id", "b1"}, {"type", "bminput"}}, {{"id", "b2"}, {"type", "bminput"}}, {{"id", "c"}, {"type", "camera"}}}},
                    {"monitors", {{"x", 1}}}}}})
                .dump());
  {
    ShowFixture f;
    f.settings->set({"studio"}, json{{"sources", json::array()}});
    EXPECT_TRUE(ShowStore::loadWorkingCopy().scenes.empty()) << "a working copy with sources is used as it is";
    EXPECT_FALSE(ShowStore::imported());
  }
  {
    ShowFixture f;
    f.settings->set({"studio"}, json{{"panel", "mixer"}});
    Studio s = ShowStore::loadWorkingCopy();
    EXPECT_TRUE(ShowStore::imported());
    EXPECT_EQ(s.scenes.size(), 1u);
    EXPECT_FALSE(s.raw.contains("monitors"));
    EXPECT_EQ(s.raw["panel"], "mixer");
    EXPECT_EQ(s.raw["sources"][0]["offHere"], true);
    EXPECT_FALSE(s.raw["sources"][2].contains("offHere"));
    EXPECT_TRUE(f.log.contains("working copy: 2 Blackmagic input(s) left off until turned on here"));
  }
  ::setenv("HOME", home.c_str(), 1);
}

TEST(ShowFiles, WriteHoldsExactlyTheFiveKeysAndNeverReusesAFile) {
  ShowFixture f;
  ShowStore::Written w;
  std::string longName;
  for (int i = 0; i < 79; ++i) longName += "a";
  longName += "e\xCC\x81" "bcdef";  // the 80th character is "e" with a combining accent
  ASSERT_FALSE(ShowStore::write(std::nullopt, longName, "show", json{{"scenes", json::array()}}, w));
  json doc = json::parse(readFile(w.path));
  std::set<std::string> keys;
  for (const auto& [k, v] : doc.items()) keys.insert(k);
  EXPECT_EQ(keys, (std::set<std::string>{"id", "name", "kind", "savedAt", "studio"}));
  EXPECT_EQ(doc["name"], std::string(79, 'a') + "e\xCC\x81");
  EXPECT_EQ(doc["id"].get<std::string>() + ".json", Files::nameOf(w.path));

  ShowStore::Written again;
  ASSERT_FALSE(ShowStore::write(std::nullopt, "", "template", json::object(), again));
  EXPECT_NE(again.id, w.id) << "same millisecond, yet a new file";
  EXPECT_EQ(json::parse(readFile(w.path))["name"], doc["name"]);
  EXPECT_EQ(json::parse(readFile(again.path))["name"], "Untitled show");
  EXPECT_EQ(json::parse(readFile(again.path))["kind"], "template");

  struct Case {
    std::string given;
    std::string expected;  // empty: a fresh id
  };
  for (const Case& c : std::vector<Case>{{"../../etc/x", "etcx"}, {"a/b", "ab"}, {"../..", ""}, {"ok_id-1", "ok_id-1"}}) {
    ShowStore::Written out;
    ASSERT_FALSE(ShowStore::write(c.given, "n", "show", json::object(), out));
    EXPECT_EQ(Files::folderOf(out.path), ShowStore::showsFolder()) << c.given;
    if (!c.expected.empty()) EXPECT_EQ(out.id, c.expected);
    else EXPECT_FALSE(out.id.empty());
  }
}

TEST(ShowFiles, SaveOpenAndApplyKeepIdentityAndThisComputersKeys) {
  ShowFixture f;
  f.studio = studioWith(2, 2);
  std::vector<std::string> asked;
  ShowStore::host().askName = [&](const std::string& title, const std::string& placeholder, const std::string& value) {
    asked.push_back(title + "|" + placeholder + "|" + value);
    return std::optional<std::string>("  Sunday  ");
  };
  f.settle();

  ASSERT_TRUE(ShowStore::save(false, "show"));
  auto first = ShowStore::current();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "Sunday");
  EXPECT_EQ(asked, (std::vector<std::string>{"Save show as|Sunday service|"}));
  std::string file = ShowStore::showsFolder() + "/" + first->id + ".json";
  json saved = json::parse(readFile(file));
  EXPECT_FALSE(saved["studio"].contains("show"));
  EXPECT_EQ(saved["studio"]["openView"], "studio");

  ASSERT_TRUE(ShowStore::save(false, "show"));
  EXPECT_EQ(asked.size(), 1u) << "saving a show with a file asks nothing";
  EXPECT_EQ(ShowStore::current()->id, first->id);

  ASSERT_TRUE(ShowStore::save(false, "template"));
  EXPECT_EQ(asked.back(), "Save as template|My interview template|");
  EXPECT_EQ(ShowStore::current()->id, first->id) << "a template leaves the identity";

  ASSERT_TRUE(ShowStore::save(true, "show"));
  EXPECT_EQ(asked.back(), "Save show as|Sunday service|Sunday copy");
  EXPECT_NE(ShowStore::current()->id, first->id);

  // Opening: this computer's keys stay, the file's identity comes along, the view follows the file.
  f.settings->set({"studio", "resolution"}, "1280x720");
  f.settings->set({"studio", "monitors"}, json{{"m", 1}});
  json other = {{"id", "fromfile"},
                {"name", "From file"},
                {"kind", "show"},
                {"studio",
                 {{"scenes", json::array()}, {"sources", json::array()}, {"resolution", "640x360"}, {"guestRoom", "x"}, {"openView", "streamer"}}}};
  writeFile(f.dir.file("other.json"), other.dump());
  std::string openedView;
  ShowStore::host().onApply = [&](const std::string& v) { openedView = v; };
  ASSERT_TRUE(ShowStore::open(f.dir.file("other.json")));
  EXPECT_EQ(ShowStore::current()->id, "fromfile");
  EXPECT_EQ(f.studio.raw["resolution"], "1280x720");
  EXPECT_FALSE(f.studio.raw.contains("guestRoom"));
  EXPECT_EQ(f.studio.raw["monitors"], json({{"m", 1}}));
  EXPECT_EQ(openedView, "streamer");
  EXPECT_EQ(f.settings->value({"startView"}), "streamer");
  EXPECT_TRUE(f.log.contains("show applied: From file · 0 scenes · 0 sources"));

  other["kind"] = "template";
  writeFile(f.dir.file("template.json"), other.dump());
  ASSERT_TRUE(ShowStore::open(f.dir.file("template.json")));
  EXPECT_FALSE(ShowStore::current()) << "a template opens without identity";
  writeFile(f.dir.file("bad.json"), "[1]");
  EXPECT_FALSE(ShowStore::open(f.dir.file("bad.json")));
}

TEST(ShowFiles, OnlyScriptedRunsAnswerTheSaveQuestionThemselves) {
  struct Case {
    std::vector<std::string> args;
    bool testRun;
    std::optional<std::string> answer;
  };
  std::vector<Case> cases{
      {{"vl", "--view", "studio"}, false, std::nullopt},
      {{"vl", "--autosave", "--cpu-log"}, false, std::nullopt},
      {{"vl"}, false, std::nullopt},
      {{"vl", "--open-show", "x"}, true, "discard"},
      {{"vl", "--view", "studio", "--unsaved-answer", "save"}, false, "save"},
      {{"vl", "--unsaved-answer", "cancel"}, true, "cancel"},
      {{"vl", "--unsaved-answer", "maybe"}, true, "discard"},
      {{"vl", "--unsaved-answer"}, false, "discard"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(ShowStore::scriptedAnswer(c.args, c.testRun), c.answer) << joined;
  }
}

TEST(ShowFiles, SaveQuestionOnACleanShowGoesOnWithoutAsking) {
  ShowFixture f;
  f.studio = studioWith(1, 0);
  int asked = 0;
  ShowStore::host().askUnsaved = [&](const std::string&) {
    ++asked;
    return std::string("cancel");
  };
  f.settle();
  EXPECT_TRUE(ShowStore::confirmUnsaved("quit"));
  f.change([](Studio& s) { s.scenes[0].name = "Changed"; });
  // This binary is a test run, so the scripted answer (discard) applies and the alert stays shut.
  EXPECT_TRUE(ShowStore::confirmUnsaved("quit"));
  EXPECT_TRUE(f.log.contains("unsaved on quit: “Untitled show” → discard"));
  EXPECT_EQ(asked, 0);
}
