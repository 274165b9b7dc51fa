#include <gtest/gtest.h>

#include <cstdlib>

#include "JSONDiff.h"
#include "Model/AudioFile.h"
#include "Model/Studio.h"
#include "Support/TestSupport.h"

namespace {
std::string fixture(const std::string& name) {
  const char* dir = std::getenv("VL_FIXTURES");
  return std::string(dir ? dir : "Tests/Fixtures") + "/" + name;
}
}  // namespace

TEST(StudioRecord, GoldenShowRoundTripsEveryKey) {
  json doc = json::parse(TestSupport::readFile(fixture("shows/golden-show.json")));
  auto studio = Studio::load(fixture("shows/golden-show.json"));
  ASSERT_TRUE(studio);
  EXPECT_EQ(studio->width, 1280);
  EXPECT_EQ(studio->height, 720);
  EXPECT_EQ(studio->showName, "Sunday service");
  EXPECT_EQ(studio->transitionType, "wipe");
  EXPECT_EQ(studio->sources.size(), 3u);
  EXPECT_EQ(studio->scenes.size(), 4u);
  EXPECT_EQ(jsonDiff(doc["studio"], studio->toJSON()), std::vector<std::string>{});
  // A second pass through the records changes nothing either.
  EXPECT_EQ(jsonDiff(doc["studio"], Studio::fromJSON(studio->toJSON()).toJSON()), std::vector<std::string>{});
}

TEST(StudioRecord, ResolutionText) {
  struct Case {
    const char* text;
    int w, h;
  } cases[] = {
      {"1280x720", 1280, 720},     {"3840x2160", 1920, 1080},  {"1920X1080", 1920, 1080}, {"x720", 1920, 1080},
      {"1280x720x2", 1920, 1080},  {"1280xabcx720", 1280, 720}, {"+1280x720", 1280, 720}, {"1280xx720", 1280, 720},
      {"0x720", 1920, 1080},       {"-1280x720", 1920, 1080},  {"1280x0", 1920, 1080},    {"1.5x720", 1920, 1080},
      {"99999999999999999999x1", 1920, 1080}, {"2073600x1", 2073600, 1}, {"", 1920, 1080},
  };
  for (const auto& c : cases) {
    auto [w, h] = Studio::parseResolution(c.text);
    EXPECT_EQ(w, c.w) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
  }
}

TEST(StudioRecord, ReadOnlyKeysAndTransitionExtrasSurvive) {
  Studio s = Studio::fromJSON(json::parse(R"({"resolution":"1280x720","show":{"name":"Sunday"},
      "transition":{"type":"fade","ms":500,"color":"#fff"}})"));
  EXPECT_EQ(s.showName, "Sunday");
  s.transitionType = "cut";
  s.transitionMs = 250.5;
  s.width = 640;  // fields read from passed-through keys are not written
  json out = s.toJSON();
  EXPECT_EQ(out["resolution"], "1280x720");
  EXPECT_EQ(out["show"], json::parse(R"({"name":"Sunday"})"));
  EXPECT_EQ(out["transition"], json::parse(R"({"type":"cut","ms":250.5,"color":"#fff"})"));
}

TEST(StudioRecord, DefaultsAndUnusableValues) {
  struct Case {
    const char* name;
    const char* text;
    size_t scenes, sources;
  } cases[] = {
      {"empty", "{}", 0, 0},
      {"scene list with a number", R"({"scenes":[{"id":"a"},3],"sources":[{"id":"s"}]})", 0, 1},
      {"lists of the wrong kind", R"({"scenes":{"id":"a"},"sources":"x"})", 0, 0},
  };
  for (const auto& c : cases) {
    Studio s = Studio::fromJSON(json::parse(c.text));
    EXPECT_EQ(s.scenes.size(), c.scenes) << c.name;
    EXPECT_EQ(s.sources.size(), c.sources) << c.name;
    EXPECT_EQ(s.transitionType, "fade") << c.name;
    EXPECT_EQ(s.transitionMs, 500) << c.name;
    EXPECT_EQ(s.width, 1920) << c.name;
  }
}

TEST(StudioRecord, LoadRefusesMalformedShowFiles) {
  TestSupport::TempDir dir;
  struct Case {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"not json", "{\"studio\": "}, {"array", "[1,2]"}, {"no studio", R"({"id":"x"})"}, {"studio not object", R"({"studio":[]})"},
  };
  for (const auto& c : cases) {
    TestSupport::writeFile(dir.file("show.json"), c.bytes);
    EXPECT_FALSE(Studio::load(dir.file("show.json"))) << c.name;
  }
  EXPECT_FALSE(Studio::load(dir.file("missing.json")));
}

TEST(SceneRecord, WritingRules) {
  struct Case {
    const char* name;
    const char* in;
    const char* want;  // keys the output must hold (null = must be absent)
  } cases[] = {
      {"no bg writes null", R"({"id":"a"})", R"({"bg":null,"layout":"custom","slots":[]})"},
      {"kind other than playlist dropped", R"({"id":"a","kind":"clip","items":[],"loop":true,"then":"next"})",
       R"({"kind":null,"items":null,"loop":null,"then":null})"},
      {"playlist with empty then", R"({"id":"p","kind":"playlist","then":""})", R"({"kind":"playlist","then":"hold","loop":false,"items":[]})"},
      {"layout and slots kept", R"({"id":"a","layout":"2up","slots":["x"]})", R"({"layout":"2up","slots":["x"]})"},
      {"empty parent and stagedFor absent", R"({"id":"a","parent":"","stagedFor":7})", R"({"parent":null,"stagedFor":null})"},
      {"bg that is not an object", R"({"id":"a","bg":"#fff"})", R"({"bg":null})"},
  };
  for (const auto& c : cases) {
    json out = Scene::fromJSON(json::parse(c.in)).toJSON();
    json want = json::parse(c.want);
    for (const auto& [k, v] : want.items()) {
      if (v.is_null() && k != "bg") EXPECT_FALSE(out.contains(k)) << c.name << ": " << k;
      else EXPECT_EQ(out[k], v) << c.name << ": " << k;
    }
  }
}

TEST(SceneRecord, Backgrounds) {
  struct Case {
    const char* name;
    const char* bg;
    const char* from;  // "" = none
    const char* to;
    double layerOpacity;  // -1 = no background layer
  } cases[] = {
      {"gradient", R"({"from":"#111","to":"#222"})", "#111", "#222", -1},
      {"gradient without to", R"({"from":"#111","to":5})", "#111", "#111", -1},
      {"from wins over image", R"({"from":"#111","type":"image","path":"/a.png"})", "#111", "#111", -1},
      {"plain colour", R"({"type":"color","color":"#abcdef"})", "#abcdef", "#abcdef", -1},
      {"colour default", R"({"type":"color"})", "#000000", "#000000", -1},
      {"image, default dim", R"({"type":"image","path":"/a.png"})", "", "", 0.8},
      {"video, dim over 1", R"({"type":"video","path":"/a.mp4","dim":1.5})", "", "", 0},
      {"image, negative dim", R"({"type":"image","path":"/a.png","dim":-1})", "", "", 2},
      {"image without path", R"({"type":"image","path":""})", "", "", -1},
      {"unknown type", R"({"type":"web","path":"/a"})", "", "", -1},
  };
  for (const auto& c : cases) {
    json d = {{"id", "s1"}, {"bg", json::parse(c.bg)}, {"layers", json::array({{{"id", "__bg"}, {"src", "old"}}, {{"id", "L"}}})}};
    Scene s = Scene::fromJSON(d);
    EXPECT_EQ(s.bgFrom.value_or(""), c.from) << c.name;
    EXPECT_EQ(s.bgTo.value_or(""), c.to) << c.name;
    size_t bgLayers = std::count_if(s.layers.begin(), s.layers.end(), [](const Layer& l) { return l.id == "__bg"; });
    if (c.layerOpacity < 0) {
      EXPECT_EQ(bgLayers, 0u) << c.name;
    } else {
      ASSERT_EQ(bgLayers, 1u) << c.name;
      EXPECT_EQ(s.layers[0].id, "__bg") << c.name;
      EXPECT_EQ(s.layers[0].src, "bg:s1") << c.name;
      EXPECT_DOUBLE_EQ(s.layers[0].opacity, c.layerOpacity) << c.name;
    }
    json out = s.toJSON();
    ASSERT_EQ(out["layers"].size(), 1u) << c.name;  // the background layer is never stored
    EXPECT_EQ(out["layers"][0]["id"], "L") << c.name;
    EXPECT_EQ(out["bg"], json::parse(c.bg)) << c.name;
  }
}

TEST(SourceRecord, WritesOnlyItsOwnKeys) {
  Source s = Source::fromJSON(json::parse(R"({"id":"a","type":"image","name":"Logo","path":"/old.png","frame":{"x":1,"w":0,"h":1}})"));
  EXPECT_FALSE(s.frame);
  s.path = "/new.png";
  s.name = "Brand";
  json out = s.toJSON();
  EXPECT_EQ(out["path"], "/old.png");
  EXPECT_EQ(out["name"], "Brand");
  EXPECT_EQ(out["frame"], json::parse(R"({"x":1,"w":0,"h":1})"));
  EXPECT_FALSE(out.contains("look"));

  EXPECT_EQ(Source::fromJSON(json::parse(R"({"id":"a","look":{}})")).toJSON()["look"], json::object());
  Source lookless = Source::fromJSON(json::parse(R"({"id":"a","look":{"lut":"x"}})"));
  lookless.look = json::object();
  EXPECT_EQ(lookless.toJSON()["look"], json::object());

  Source framed = Source::fromJSON(json::parse(R"({"frame":{"w":0.5,"h":0.25,"y":0.1}})"));
  ASSERT_TRUE(framed.frame);
  EXPECT_EQ(framed.frame->x, 0);
  EXPECT_EQ(framed.frame->y, 0.1);
}

TEST(SourceRecord, SoundFilesJoinTheAudioSet) {
  struct Case {
    const char* id;
    const char* type;
    const char* path;
    bool audio;
  } cases[] = {
      {"v-mp3", "video", "/m/Song.MP3", true}, {"i-mp3", "image", "/m/Song.MP3", false},
      {"v-mp4", "video", "/m/clip.mp4", false}, {"v-flac", "video", "/m/a.flac", true},
      {"v-dir", "video", "/m/wav.d/file", false}, {"v-none", "video", "", false},
  };
  for (const auto& c : cases) {
    Source::fromJSON({{"id", c.id}, {"type", c.type}, {"path", c.path}});
    EXPECT_EQ(AudioFile::ids().count(c.id) > 0, c.audio) << c.id;
  }
}

TEST(SourceRecord, PictureKeyIgnoresLiveSettings) {
  json base = json::parse(R"({"id":"a","type":"video","path":"/a.mp4","name":"A","gain":1,"look":{}})");
  std::string key = Source::fromJSON(base).pictureKey();
  for (const char* live : {"name", "gain", "look", "mute", "inPt", "mode", "offHere"}) {
    json d = base;
    d[live] = "changed";
    EXPECT_EQ(Source::fromJSON(d).pictureKey(), key) << live;
  }
  for (const char* rebuild : {"path", "type", "device"}) {
    json d = base;
    d[rebuild] = "changed";
    EXPECT_NE(Source::fromJSON(d).pictureKey(), key) << rebuild;
  }
  // A screen share's restore token is stored while it runs; another choice opens it again.
  json screen = json::parse(R"({"id":"s","type":"screen","screen":{"kind":"display"}})");
  json token = screen, window = screen;
  token["screen"]["restoreToken"] = "t2";
  window["screen"]["kind"] = "window";
  EXPECT_EQ(Source::fromJSON(token).pictureKey(), Source::fromJSON(screen).pictureKey());
  EXPECT_NE(Source::fromJSON(window).pictureKey(), Source::fromJSON(screen).pictureKey());
}

TEST(PlaylistItemRecord, Transition) {
  struct Case {
    const char* in;
    const char* trans;  // expected "trans" in the output, "absent" when removed
  } cases[] = {
      {R"({"sceneId":"a","trans":{"type":"","ms":300}})", "absent"},
      {R"({"sceneId":"a","trans":{"type":"wipe","ms":300,"dir":"left"}})", R"({"type":"wipe","ms":300})"},
      {R"({"sceneId":"a","trans":{"type":"wipe"}})", R"({"type":"wipe","ms":500})"},
      {R"({"sceneId":"a","trans":"fade"})", "absent"},
  };
  for (const auto& c : cases) {
    json out = PlaylistItem::fromJSON(json::parse(c.in)).toJSON();
    if (std::string(c.trans) == "absent") EXPECT_FALSE(out.contains("trans")) << c.in;
    else EXPECT_EQ(out["trans"], json::parse(c.trans)) << c.in;
    EXPECT_EQ(out["secs"], 10) << c.in;
    EXPECT_EQ(out["untilEnd"], false) << c.in;
  }
}

TEST(StudioOperations, LookupsBackgroundSourcesAndVideoScenes) {
  Studio s = Studio::fromJSON(json::parse(R"({
    "sources":[{"id":"cam","type":"camera"},{"id":"vid","type":"video","path":"/a.mp4"}],
    "scenes":[{"id":"a","layers":[{"id":"1","src":"gone"},{"id":"2","src":"cam"}]},
              {"id":"b","layers":[{"id":"1","src":"gone"},{"id":"2","src":"vid"}],"bg":{"type":"video","path":"/bg.mp4"}},
              {"id":"c","bg":{"type":"image","path":"/p.png","name":"Stage"}},
              {"id":"a","name":"duplicate id"}]})"));
  EXPECT_EQ(s.scene("a")->layers.size(), 2u);
  EXPECT_EQ(s.sceneIndex("c"), 2u);
  EXPECT_FALSE(s.sceneIndex("zz"));
  EXPECT_EQ(s.source("vid")->path, "/a.mp4");
  EXPECT_FALSE(s.sceneHasVideo(*s.scene("a")));
  EXPECT_TRUE(s.sceneHasVideo(*s.scene("b")));
  // A video background is not a video the scene shows.
  EXPECT_FALSE(s.sceneHasVideo(*s.scene("c")));

  auto bgs = s.bgSources();
  ASSERT_EQ(bgs.size(), 2u);
  EXPECT_EQ(bgs[0].id, "bg:b");
  EXPECT_EQ(bgs[0].type, "video");
  EXPECT_EQ(bgs[0].name, "Background");
  EXPECT_TRUE(bgs[0].mute);
  EXPECT_EQ(bgs[0].gain, 0);
  EXPECT_EQ(bgs[1].name, "Stage");
  EXPECT_EQ(s.scene("b")->layers[0].src, bgs[0].id);
}

TEST(StudioOperations, ResolveStaged) {
  struct Case {
    const char* name;
    const char* scenes;
    const char* program;
    const char* preview;
    const char* wantProgram;
    const char* wantPreview;
    const char* wantIds;
  } cases[] = {
      {"only the two scenes", R"([{"id":"T"},{"id":"S","stagedFor":"T"}])", "S", "T", "T", "", "T"},
      {"preview moves to a plain scene",
       R"([{"id":"T"},{"id":"X","stagedFor":"T"},{"id":"S","stagedFor":"T"},{"id":"Y"}])", "S", "S", "T", "Y", "T X Y"},
      {"preview elsewhere stays", R"([{"id":"T"},{"id":"S","stagedFor":"T"},{"id":"Y"}])", "S", "Y", "T", "Y", "T Y"},
      {"target gone", R"([{"id":"S","stagedFor":"T"},{"id":"Y"}])", "S", "Y", "S", "Y", "S Y"},
      {"not staged", R"([{"id":"S"},{"id":"Y"}])", "S", "Y", "S", "Y", "S Y"},
      {"staged for itself is kept", R"([{"id":"S","stagedFor":"S"},{"id":"Y"}])", "S", "Y", "S", "Y", "S Y"},
  };
  for (const auto& c : cases) {
    Studio s = Studio::fromJSON({{"scenes", json::parse(c.scenes)}});
    std::string program = c.program, preview = c.preview;
    s.resolveStaged(program, preview);
    EXPECT_EQ(program, c.wantProgram) << c.name;
    EXPECT_EQ(preview, c.wantPreview) << c.name;
    std::string ids;
    for (const auto& sc : s.scenes) ids += (ids.empty() ? "" : " ") + sc.id;
    EXPECT_EQ(ids, c.wantIds) << c.name;
  }
}

TEST(StudioOperations, ResolveStagedMovesTheEdits) {
  Studio s = Studio::fromJSON(json::parse(R"({"scenes":[
    {"id":"T","name":"Old","kind":"","parent":"P","layout":"2up","slots":["a","b"],"note":"mine","layers":[{"id":"o"}]},
    {"id":"S","name":"New","stagedFor":"T","slots":["c"],"bg":{"type":"image","path":"/bg.png"},"layers":[{"id":"n"}]}]})"));
  std::string program = "S", preview = "";
  s.resolveStaged(program, preview);
  ASSERT_EQ(s.scenes.size(), 1u);
  const Scene& t = s.scenes[0];
  EXPECT_EQ(t.id, "T");
  EXPECT_EQ(t.name, "New");
  EXPECT_EQ(t.parent, "P");
  ASSERT_EQ(t.layers.size(), 2u);
  EXPECT_EQ(t.layers[0].src, "bg:T");  // the background layer is rebuilt for the target
  EXPECT_EQ(t.layers[1].id, "n");
  json out = t.toJSON();
  EXPECT_EQ(out["slots"], json::parse(R"(["c"])"));
  EXPECT_EQ(out["layout"], "custom");  // the staged scene had none, so the target loses its own
  EXPECT_EQ(out["note"], "mine");
  EXPECT_FALSE(out.contains("stagedFor"));
}
