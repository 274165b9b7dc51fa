// The edit transaction and loading: which pictures are kept, remade or parked, layout glides
// and ghosts, background crossfades, program and preview fallbacks, and staged sources.
#include "EngineFixture.h"
#include "Engine/SolidColourPicture.h"
#include "Support/TestSupport.h"

namespace {
json showWithSources() {
  return json::parse(R"({"resolution":"64x36",
    "sources":[{"id":"t1","type":"test","name":"One","color":"#ff0000"},{"id":"t2","type":"test","name":"Two","color":"#00ff00"}],
    "scenes":[{"id":"a","name":"Alpha","layout":"solo","layers":[{"id":"l1","src":"t1","x":0,"y":0,"w":1,"h":1},{"id":"l2","src":"t2","x":0.5,"y":0.5,"w":0.5,"h":0.5}]},
              {"id":"b","name":"Beta","bg":{"type":"color","color":"#0000ff"}}],
    "programId":"a","previewId":"b"})");
}

struct Editing : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    e = EngineFixture::make(showWithSources());
    ASSERT_TRUE(e);
  }
  TestSupport::VirtualTime time;
  std::unique_ptr<Engine> e;
  Source& source(Studio& s, const char* id) { return *std::find_if(s.sources.begin(), s.sources.end(), [&](const Source& x) { return x.id == id; }); }
};
}  // namespace

TEST_F(Editing, PicturesAreKeptUnlessTheirPictureKeyChanges) {
  auto before = e->picture("t1");
  e->edit([&](Studio& s) {
    source(s, "t1").name = "Renamed";
    source(s, "t1").raw["name"] = "Renamed";
  });
  EXPECT_EQ(e->picture("t1"), before);
  EXPECT_EQ(e->spec("t1")->name, "Renamed");
  e->edit([&](Studio& s) { source(s, "t1").raw["color"] = "#123456"; });
  EXPECT_NE(e->picture("t1"), before);
  EXPECT_EQ(static_cast<SolidColourPicture*>(before.get())->parks, 1);
}

TEST_F(Editing, LayoutChangeGlidesMovedLayersAndGhostsLeavingOnes) {
  e->edit([](Studio& s) {
    Scene& a = *s.scene("a");
    a.raw["layout"] = "split";
    a.layers = {Layer::fromJSON(json::parse(R"({"id":"n1","src":"t1","x":0.5,"y":0,"w":0.5,"h":1})")),
                Layer::fromJSON(json::parse(R"({"id":"n3","src":"t3","x":0,"y":0,"w":0.5,"h":1})"))};
  });
  ASSERT_TRUE(e->anims.count("a"));
  const auto& anim = e->anims["a"];
  ASSERT_TRUE(anim.layers.at("n1").from);
  EXPECT_DOUBLE_EQ(anim.layers.at("n1").from->w, 1);  // glides from its old full frame
  EXPECT_FALSE(anim.layers.at("n3").from);            // new in the layout
  ASSERT_EQ(anim.ghosts.size(), 1u);
  EXPECT_EQ(anim.ghosts[0].layer.src, "t2");
  EXPECT_FALSE(e->anims.count("b"));
  EXPECT_TRUE(e->isGliding("a"));

  // Halfway through (0.325 s): the moving layer is half way, the new one at scale 0.97.
  e->tick(e->frameTime + 0.325);
  auto drawn = e->frameScene("a");
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->layers.size(), 3u);  // the ghost, then the two layers
  EXPECT_EQ(drawn->layers[0].src, "t2");
  EXPECT_NEAR(drawn->layers[1].w, 0.75, 1e-9);
  EXPECT_NEAR(drawn->layers[2].w, 0.5 * 0.97, 1e-9);
  EXPECT_NEAR(drawn->layers[2].opacity, 0.5, 1e-9);
  time.clock.advance(0.7);
  EXPECT_FALSE(e->isGliding("a"));
}

TEST_F(Editing, BackgroundChangeCrossfadesForItsDuration) {
  e->edit([](Studio& s) {
    s.scene("b")->bg = json{{"type", "color"}, {"color", "#ffffff"}};
    s.scene("b")->applyBg();
  });
  ASSERT_TRUE(e->bgFades.count("b"));
  double t0 = e->bgFades["b"].t0;
  e->frameTime = t0 + 0.325;
  auto fade = e->bgFade("b");
  ASSERT_TRUE(fade);
  EXPECT_NEAR(fade->e, 0.5, 1e-6);
  EXPECT_EQ(fade->from.bgFrom.value_or(""), "#0000ff");
  e->frameTime = t0 + 0.651;
  EXPECT_FALSE(e->bgFade("b"));
  // A key outside the signature starts nothing.
  e->bgFades.clear();
  e->edit([](Studio& s) { (*s.scene("b")->bg)["name"] = "Sky"; });
  EXPECT_FALSE(e->bgFades.count("b"));
}

TEST_F(Editing, LoadFallsBackToTheFirstPlainSceneAndTheProgramForPreview) {
  json show = showWithSources();
  show["scenes"].insert(show["scenes"].begin(), json::parse(R"({"id":"p","name":"List","kind":"playlist","items":[{"sceneId":"b"}]})"));
  show["programId"] = "gone";
  show["previewId"] = "gone too";
  e->load(Studio::fromJSON(show));
  EXPECT_EQ(e->programId, "a");
  EXPECT_EQ(e->previewId, "a");
  e->load(Studio::fromJSON(json::parse(R"({"resolution":"1280x720"})")));
  EXPECT_EQ(e->programId, "");
  EXPECT_EQ(e->programTex->width(), 64);  // the output size stays as created
}

TEST_F(Editing, StagedLooksStayOffProgramUntilPublished) {
  e->edit([&](Studio& s) { source(s, "t1").look = json{{"e", 0.4}}; });
  EXPECT_TRUE(e->isStaged("t1"));
  EXPECT_TRUE(e->programSpec("t1")->look.empty());
  EXPECT_EQ(e->spec("t1")->look, json({{"e", 0.4}}));
  int studioChanges = 0;
  e->onStudioChange.push_back([&] { ++studioChanges; });
  e->publishSource("t1");
  EXPECT_FALSE(e->isStaged("t1"));
  EXPECT_EQ(e->programSpec("t1")->look, json({{"e", 0.4}}));
  EXPECT_EQ(studioChanges, 0);
  EXPECT_FALSE(e->isStaged("nope"));
}

TEST_F(Editing, KeyChangesMergeIntoTheProgramLayersOnPublish) {
  e->edit([&](Studio& s) {
    source(s, "t2").raw["keyMod"] = {{"on", true}, {"color", "#00b140"}, {"view", true}};
    source(s, "t2").raw["keyDirty"] = true;
  });
  int studioChanges = 0;
  e->onStudioChange.push_back([&] { ++studioChanges; });
  e->publishSource("t2");
  const Layer& l2 = e->studio.scene("a")->layers[1];
  EXPECT_EQ(l2.key.value("color", ""), "#00b140");
  EXPECT_FALSE(l2.key.contains("view"));
  EXPECT_FALSE(e->studio.scene("a")->layers[0].raw.contains("key"));
  EXPECT_EQ(e->spec("t2")->raw["keyDirty"], false);
  EXPECT_EQ(studioChanges, 1);
}
