#include <gtest/gtest.h>

#include "Model/AudioFile.h"
#include "Model/LayoutEdits.h"
#include "Model/Layouts/StudioLayers.h"
#include "Model/ShowHost.h"
#include "Model/Studio.h"
#include "Support/TestSupport.h"

namespace {

Studio people() {
  return Studio::fromJSON(json::parse(R"({"sources":[{"id":"cam1","type":"camera"},{"id":"cam2","type":"guest"},
    {"id":"pic1","type":"image"},{"id":"pic2","type":"image"},{"id":"song","type":"video","path":"/s.mp3"},
    {"id":"bars","type":"test"}]})"));
}

// The layers of `layout` for `slots`, with `change` made to slot `slot`, recorded into `s`.
void record(Studio& s, const std::string& layout, const std::vector<std::string>& ids, size_t slot,
            const std::function<void(json&)>& change) {
  auto layers = studioLayers(layout, ids, false);
  change(layers.at(slot));
  LayoutEdits::capture(layout, ids, layers, s);
}
}  // namespace

TEST(LayoutEdits, EditsFollowPeopleAndStayWithOtherSources) {
  struct Case {
    const char* name;
    std::string recordedOn;  // source in slot 0 when the edit was made
    std::string builtWith;   // source in slot 0 when the layout is built again
    bool applies;
  } cases[] = {
      {"same camera", "cam1", "cam1", true},  {"another person", "cam1", "cam2", true},
      {"same picture", "pic1", "pic1", true}, {"another picture", "pic1", "pic2", false},
      {"picture to camera", "pic1", "cam1", false}, {"camera to picture", "cam1", "pic1", false},
      // A test pattern is no person, in a test run as in production.
      {"camera to test pattern", "cam1", "bars", false},
  };
  for (const auto& c : cases) {
    Studio s = people();
    record(s, "side", {c.recordedOn, "pic2"}, 0, [](json& l) { l["x"] = 0.5; });
    EXPECT_EQ(LayoutEdits::edits(s, "side")["0"], (json{{"x", 0.5}, {"src", c.recordedOn}})) << c.name;
    json layer = studioLayers("side", {c.builtWith, "pic2"}, true, &s)[0];
    EXPECT_EQ(layer["x"], c.applies ? 0.5 : 0.0) << c.name;
    EXPECT_EQ(layer.value("edited", false), c.applies) << c.name;
    // Without asking for edits, they are ignored.
    EXPECT_EQ(studioLayers("side", {c.builtWith, "pic2"}, false, &s)[0]["x"], 0) << c.name;
  }
}

TEST(LayoutEdits, EditWithoutSourceAppliesToPeopleOnly) {
  Studio s = people();
  s.raw["layoutEdits"] = json::parse(R"({"solo":{"0":{"zoom":2}}})");
  struct Case {
    const char* src;
    bool applies;
  } cases[] = {{"cam1", true}, {"pic1", false}, {"nosuch", false}};
  for (const auto& c : cases) {
    json layer = {{"src", c.src}};
    LayoutEdits::apply("solo", 0, layer, &s);
    EXPECT_EQ(layer.contains("zoom"), c.applies) << c.src;
  }
}

TEST(LayoutEdits, WhatCountsAsAChange) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* recorded;  // the slot's edit, or "none"
  } cases[] = {
      {"unchanged", [](json&) {}, "none"},
      {"tilt missing vs 0", [](json& l) { l["tilt"] = 0; }, "none"},
      {"tiny tilt", [](json& l) { l["tilt"] = 0.0000005; }, "none"},  // the default has "tilt" 0
      {"grade added", [](json& l) { l["grade"] = {{"warmth", 1}}; }, R"({"grade":{"warmth":1},"src":"cam1"})"},
      {"grade of zero", [](json& l) { l["grade"] = 0; }, "none"},
      {"tiny look", [](json& l) { l["look"] = 0.0000005; }, R"({"look":0.0000005,"src":"cam1"})"},
      {"shadow removed", [](json& l) { l.erase("shadow"); }, R"({"shadow":null,"src":"cam1"})"},
      {"flip as boolean", [](json& l) { l["flipH"] = true; }, R"({"flipH":true,"src":"cam1"})"},
      {"number to text", [](json& l) { l["x"] = "0"; }, R"({"x":"0","src":"cam1"})"},
      {"other keys ignored", [](json& l) { l["device"] = "phone"; l["id"] = "new"; }, "none"},
  };
  for (const auto& c : cases) {
    Studio s = people();
    record(s, "solo", {"cam1"}, 0, c.change);
    if (std::string(c.recorded) == "none") EXPECT_FALSE(s.raw.contains("layoutEdits")) << c.name;
    else EXPECT_EQ(LayoutEdits::edits(s, "solo")["0"], json::parse(c.recorded)) << c.name;
  }
}

TEST(LayoutEdits, RecordingReplacesAndClears) {
  Studio s = people();
  s.raw["layoutEdits"] = json::parse(R"({"pip":{"1":{"x":0.1,"src":"cam1"}}})");
  record(s, "side", {"pic1", "song", "cam1"}, 1, [](json& l) { l["radius"] = 30; });
  // The sound file takes no slot, so the camera is slot 1.
  EXPECT_EQ(LayoutEdits::edits(s, "side"), json::parse(R"({"1":{"radius":30,"src":"cam1"}})"));
  EXPECT_FALSE(LayoutEdits::edits(s, "pip").empty());

  // Removing the shadow records null, which applied again removes it.
  record(s, "side", {"pic1", "cam1"}, 1, [](json& l) { l.erase("shadow"); });
  json layer = studioLayers("side", {"pic1", "cam1"}, true, &s)[1];
  EXPECT_EQ(layer["shadow"], json::parse(R"({"a":0,"blur":24,"x":0,"y":8})"));
  EXPECT_EQ(layer["radius"], 0);  // the earlier edit of this layout was replaced

  record(s, "side", {"pic1", "cam1"}, 0, [](json&) {});
  EXPECT_TRUE(LayoutEdits::edits(s, "side").empty());
  record(s, "pip", {"x", "cam1"}, 0, [](json&) {});
  EXPECT_FALSE(s.raw.contains("layoutEdits"));

  // Scenes that were not made from a catalogue layout record nothing.
  for (const char* layout : {"custom", "", "nosuch"}) {
    LayoutEdits::capture(layout, {"cam1"}, {json::parse(R"({"src":"cam1","x":0.3})")}, s);
    EXPECT_FALSE(s.raw.contains("layoutEdits")) << layout;
  }
}

TEST(LayoutEdits, PrintedLineInTestRuns) {
  Studio s = people();
  TestSupport::LogCapture log;
  auto layers = studioLayers("side", {"cam1", "pic1"}, false);
  layers[0]["x"] = 0.2;
  layers[1]["blur"] = 3;
  layers[1]["rot"] = 5;
  LayoutEdits::capture("side", {"cam1", "pic1"}, layers, s);
  EXPECT_TRUE(log.contains("layout edits: side slot 0: src,x · slot 1: blur,rot,src")) << (log.lines().empty() ? "" : log.lines().back());
  LayoutEdits::capture("side", {"cam1", "pic1"}, studioLayers("side", {"cam1", "pic1"}, false), s);
  EXPECT_TRUE(log.contains("layout edits: side ")) << (log.lines().empty() ? "" : log.lines().back());
}

TEST(LayoutEdits, SceneAddedInTheSameEditKeepsItsSlotEdits) {
  // The edit and the source are both new in this studio; the host's studio knows neither.
  Studio previous = Studio::fromJSON(json::object());
  const ShowStore::Host saved = ShowStore::host();
  ShowStore::host().engine = [] { return true; };
  ShowStore::host().studio = [&] { return previous; };
  Studio s = previous;
  s.sources.push_back(Source::fromJSON(json::parse(R"({"id":"camX","type":"camera"})")));
  s.raw["layoutEdits"] = json::parse(R"({"pip":{"0":{"x":0.25,"src":"camX"}}})");
  Scene added = s.addScene(std::nullopt, "pip", {"camX"});
  ASSERT_EQ(added.layers.size(), 1u);
  EXPECT_EQ(added.layers[0].x, 0.25);
  EXPECT_TRUE(added.layers[0].raw.value("edited", false));
  ShowStore::host() = saved;
}

TEST(LayoutEdits, WithoutAStudioTheEnginesIsUsed) {
  const ShowStore::Host saved = ShowStore::host();
  Studio engineStudio = people();
  engineStudio.raw["layoutEdits"] = json::parse(R"({"solo":{"0":{"zoom":2,"src":"cam1"}}})");
  ShowStore::host().studio = [&] { return engineStudio; };
  struct Case {
    const char* name;
    bool engine;
    bool applied;
  } cases[] = {{"no engine", false, false}, {"engine", true, true}};
  for (const auto& c : cases) {
    ShowStore::host().engine = [&] { return c.engine; };
    json layer = {{"src", "cam1"}};
    LayoutEdits::apply("solo", 0, layer);
    EXPECT_EQ(layer.contains("zoom"), c.applied) << c.name;
  }
  ShowStore::host() = saved;
}

TEST(LayoutEdits, SelfTestLines) {
  struct Case {
    const char* sources;
    std::vector<std::string> want;
  } cases[] = {
      {R"([{"id":"A","type":"camera"},{"id":"B","type":"camera"}])",
       {"layout edits: rebuilt slot1 reflect=0.8 radius=30.0 edited=true · after corners radius=30.0 shadow=true",
        "layout edits: slot1 with another source: reflect=0.8 (expected 0 unless both are people)", "layout edits: cleared=true"}},
      {R"([{"id":"A","type":"image"},{"id":"B","type":"image"}])",
       {"layout edits: rebuilt slot1 reflect=0.8 radius=30.0 edited=true · after corners radius=30.0 shadow=true",
        "layout edits: slot1 with another source: reflect=0.0 (expected 0 unless both are people)", "layout edits: cleared=true"}},
      {R"([{"id":"A","type":"camera"}])", {"layout edits: need two sources"}},
  };
  const ShowStore::Host saved = ShowStore::host();
  for (const auto& c : cases) {
    Studio current = Studio::fromJSON({{"sources", json::parse(c.sources)}});
    ShowStore::host().engine = [] { return true; };
    ShowStore::host().studio = [&] { return current; };
    ShowStore::host().edit = [&](const std::function<void(Studio&)>& change) {
      Studio copy = current;
      change(copy);
      current = copy;
    };
    TestSupport::LogCapture log;
    LayoutEdits::selfTest();
    std::vector<std::string> lines;
    for (const auto& l : log.lines())
      if (l.rfind("layout edits: angleright", 0) != 0) lines.push_back(l);  // the recording lines are checked above
    EXPECT_EQ(lines, c.want) << c.sources;
    EXPECT_FALSE(current.raw.contains("layoutEdits")) << c.sources;
  }
  ShowStore::host() = saved;
}
