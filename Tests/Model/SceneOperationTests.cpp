#include <gtest/gtest.h>

#include "Model/Studio.h"

namespace {

// "id" or "id<parent" for each scene, with "*" marking playlists, in list order.
std::string shape(const Studio& s) {
  std::string out;
  for (const auto& sc : s.scenes) {
    out += (out.empty() ? "" : " ") + sc.id + (sc.isPlaylist() ? "*" : "");
    if (sc.parent) out += "<" + *sc.parent;
  }
  return out;
}

std::string items(const Scene& p) {
  std::string out;
  for (const auto& i : p.items) out += (out.empty() ? "" : " ") + i.sceneId;
  return out;
}

Studio three() { return Studio::fromJSON(json::parse(R"({"scenes":[{"id":"a"},{"id":"b"},{"id":"c"}]})")); }
}  // namespace

TEST(SceneOperations, AddSceneNamesAndSlots) {
  Studio s = three();
  Scene added = s.addScene(std::nullopt, "pip", {"A", "B"});
  EXPECT_EQ(added.name, "Scene 4");
  EXPECT_EQ(added.id.size(), 7u);
  EXPECT_EQ(s.programId, added.id);  // first scene added to a studio without a program
  EXPECT_EQ(s.previewId, "");
  EXPECT_EQ(added.layers.size(), 2u);
  json out = added.toJSON();
  EXPECT_EQ(out["layout"], "pip");
  EXPECT_EQ(out["slots"], json::parse(R"(["A","B"])"));
  EXPECT_TRUE(out["bg"].is_null());

  Scene named = s.addScene(std::string(""), "framed1", {"A"});
  EXPECT_EQ(named.name, "Scene 5");
  EXPECT_EQ(named.bgFrom, "#1b2236");  // framed layouts get the frame background
  EXPECT_EQ(named.bgTo, "#0a0d16");
  EXPECT_EQ(s.programId, added.id);  // an existing program stays

  Scene given = s.addScene(std::string("Intro"), "framed1", {"A"}, std::vector<json>{}, json::parse(R"({"type":"color","color":"#123456"})"));
  EXPECT_EQ(given.name, "Intro");
  EXPECT_TRUE(given.layers.empty());
  EXPECT_EQ(given.bgFrom, "#123456");

  Scene unknown = s.addScene(std::nullopt, "nosuch", {"A", "B"});
  ASSERT_EQ(unknown.layers.size(), 1u);  // laid out as "solo"
  EXPECT_EQ(unknown.layers[0].w, 1);
  EXPECT_FALSE(unknown.bg);
  EXPECT_EQ(s.scenes.back().id, unknown.id);
}

TEST(SceneOperations, DefaultNamesCountScenes) {
  Studio s = three();
  s.removeScene("a");
  EXPECT_EQ(s.addScene(std::nullopt, "solo", {}).name, "Scene 3");
}

TEST(SceneOperations, RemoveScene) {
  struct Case {
    const char* name;
    const char* studio;
    const char* remove;
    const char* program;
    const char* preview;
    const char* shape;
  } cases[] = {
      {"program scene", R"({"programId":"a","previewId":"b","scenes":[{"id":"a"},{"id":"b"}]})", "a", "", "b", "b"},
      {"preview moves on", R"({"programId":"a","previewId":"b","scenes":[{"id":"a"},{"id":"b"},{"id":"p","kind":"playlist"},{"id":"c"}]})",
       "b", "a", "c", "a p* c"},
      {"preview empties", R"({"programId":"a","previewId":"b","scenes":[{"id":"a"},{"id":"b"}]})", "b", "a", "", "a"},
      {"playlist leaves its members", R"({"scenes":[{"id":"p","kind":"playlist","items":[{"sceneId":"a"}]},{"id":"a","parent":"p"}]})",
       "p", "", "", "a"},
      {"unknown id", R"({"programId":"x","previewId":"x","scenes":[{"id":"a"}]})", "x", "", "a", "a"},
  };
  for (const auto& c : cases) {
    Studio s = Studio::fromJSON(json::parse(c.studio));
    s.removeScene(c.remove);
    EXPECT_EQ(s.programId, c.program) << c.name;
    EXPECT_EQ(s.previewId, c.preview) << c.name;
    EXPECT_EQ(shape(s), c.shape) << c.name;
  }
  Studio s = Studio::fromJSON(json::parse(R"({"scenes":[{"id":"p","kind":"playlist","items":[{"sceneId":"a"},{"sceneId":"b"}]},
      {"id":"q","kind":"playlist","items":[{"sceneId":"a"}],"parent":"z"},{"id":"a","parent":"p"},{"id":"b","parent":"p"}]})"));
  s.removeScene("a");
  EXPECT_EQ(items(*s.scene("p")), "b");
  EXPECT_EQ(items(*s.scene("q")), "");
  EXPECT_EQ(s.scene("q")->parent, "z");
}

TEST(SceneOperations, DuplicateScene) {
  Studio s = Studio::fromJSON(json::parse(R"({"programId":"i","scenes":[
    {"id":"i","name":"Intro","layout":"pip","slots":["A","B"],"note":"own",
     "layers":[{"id":"L1","src":"A"},{"id":"L2","src":"B","x":0.5}],"bg":{"type":"image","path":"/bg.png"}},
    {"id":"p","name":"Songs","kind":"playlist","items":[{"sceneId":"i"}],"layout":"solo","slots":[1]}]})"));
  auto copy = s.duplicateScene("i");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "Intro copy");
  EXPECT_EQ(s.scenes.back().id, copy->id);
  ASSERT_EQ(copy->ownLayers().size(), 2u);
  EXPECT_EQ(copy->layers[0].src, "bg:" + copy->id);  // its own background layer
  EXPECT_NE(copy->ownLayers()[0].id, "L1");
  EXPECT_EQ(copy->ownLayers()[1].src, "B");
  EXPECT_EQ(copy->ownLayers()[1].x, 0.5);
  json out = copy->toJSON();
  EXPECT_EQ(out["slots"], json::parse(R"(["A","B"])"));
  EXPECT_FALSE(out.contains("note"));

  auto list = s.duplicateScene("p");
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->isPlaylist());
  EXPECT_TRUE(list->items.empty());
  EXPECT_EQ(list->toJSON()["slots"], json::array());  // slots that are not texts are not copied
  EXPECT_FALSE(s.duplicateScene("nosuch"));
}

TEST(SceneOperations, DroppingScenesMakesPlaylists) {
  Studio s = Studio::fromJSON(json::parse(R"({"sources":[{"id":"v","type":"video","path":"/a.mp4"},{"id":"c","type":"camera"}],
    "scenes":[{"id":"x"},{"id":"a","layers":[{"id":"1","src":"v"}]},{"id":"b","layers":[{"id":"1","src":"c"}]},{"id":"d"}]})"));
  auto p = s.makePlaylist("b", "a");
  ASSERT_TRUE(p);
  const Scene& playlist = *s.scene(*p);
  EXPECT_EQ(playlist.name, "Playlist 1");
  EXPECT_EQ(shape(s), "x " + *p + "* a<" + *p + " b<" + *p + " d");
  ASSERT_EQ(playlist.items.size(), 2u);
  EXPECT_EQ(items(playlist), "a b");
  EXPECT_TRUE(playlist.items[0].untilEnd);  // a shows a video file
  EXPECT_FALSE(playlist.items[1].untilEnd);
  EXPECT_EQ(playlist.items[0].secs, 10);
  json out = playlist.toJSON();
  EXPECT_EQ(out["layout"], "solo");
  EXPECT_TRUE(out["bg"].is_null());

  s.scene(*p)->items.back().secs = 25;
  EXPECT_EQ(s.makePlaylist("d", *p), p);
  EXPECT_EQ(s.scene(*p)->items.back().secs, 25);
  EXPECT_EQ(s.scene("d")->parent, p);
  EXPECT_EQ(s.makePlaylist("d", *p), p);
  EXPECT_EQ(items(*s.scene(*p)), "a b d");  // dropping again adds nothing

  std::string before = shape(s);
  EXPECT_FALSE(s.makePlaylist("x", "x"));
  EXPECT_FALSE(s.makePlaylist(*p, "x"));
  EXPECT_FALSE(s.makePlaylist("nosuch", "x"));
  EXPECT_EQ(shape(s), before);

  // Dropping onto a member nests the new playlist where the member was.
  auto q = s.makePlaylist("x", "a");
  ASSERT_TRUE(q);
  EXPECT_EQ(s.scene(*q)->name, "Playlist 2");
  EXPECT_EQ(s.scene(*q)->parent, p);
}

TEST(SceneOperations, MovePlaylists) {
  struct Case {
    int to;
    const char* move;
    const char* want;
  } cases[] = {
      {0, "P3", "P3* a b c P1* d e P2*"},
      {99, "P1", "P2* a b c P3* d e P1*"},
      {-4, "P2", "P2* a b c P1* d e P3*"},
      {1, "nosuch", "P1* a b c P2* d e P3*"},
  };
  for (const auto& c : cases) {
    Studio s = Studio::fromJSON(json::parse(R"({"scenes":[{"id":"P1","kind":"playlist"},{"id":"a"},{"id":"b"},{"id":"c"},
      {"id":"P2","kind":"playlist"},{"id":"d"},{"id":"e"},{"id":"P3","kind":"playlist"}]})"));
    s.movePlaylist(c.move, c.to);
    EXPECT_EQ(shape(s), c.want) << c.move << " to " << c.to;
  }
}

TEST(SceneOperations, MoveOutOfPlaylist) {
  auto studio = [] {
    return Studio::fromJSON(json::parse(R"({"programId":"p","scenes":[{"id":"p","kind":"playlist","items":[{"sceneId":"a"},{"sceneId":"b"}]},
      {"id":"a","parent":"p"},{"id":"b","parent":"p"},{"id":"c","parent":"a"}]})"));
  };
  Studio s = studio();
  s.moveOutOfPlaylist("a");
  EXPECT_EQ(shape(s), "p* a b<p c<a");
  EXPECT_EQ(items(*s.scene("p")), "b");
  s.moveOutOfPlaylist("b");
  EXPECT_EQ(shape(s), "a b c<a");  // the emptied playlist goes, and with it the program
  EXPECT_EQ(s.programId, "");

  // A parent that is a plain scene is never removed, whatever its items.
  s.moveOutOfPlaylist("c");
  EXPECT_EQ(shape(s), "a b c");

  Studio orphan = Studio::fromJSON(json::parse(R"({"scenes":[{"id":"a","parent":"gone"}]})"));
  orphan.moveOutOfPlaylist("a");
  EXPECT_EQ(shape(orphan), "a");
}

TEST(SceneOperations, SyncPlaylist) {
  Studio s = Studio::fromJSON(json::parse(R"({"scenes":[{"id":"p","kind":"playlist","items":[{"sceneId":"a"},{"sceneId":"q"}]},
    {"id":"q","kind":"playlist"},{"id":"a"},{"id":"b","parent":"p"},{"id":"c","parent":"other"}]})"));
  s.syncPlaylist("p");
  EXPECT_EQ(shape(s), "p* q* a<p b c<other");
}
