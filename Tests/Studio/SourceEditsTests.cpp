// The sources card's edits as studio operations: removing a source takes its layers and the
// scenes it alone filled (never a playlist), with Program and Preview falling back; where a
// source is used.
#include <gtest/gtest.h>

#include "Studio/Sources/SourceEdits.h"

TEST(SourceEdits, RemoveTakesLayersAndEmptiedScenes) {
  Studio studio = Studio::fromJSON(json::parse(R"({"programId":"s1","previewId":"s2",
    "sources":[{"id":"a","type":"test"},{"id":"b","type":"test"}],
    "scenes":[{"id":"s1","name":"Only a","layers":[{"id":"L1","src":"a","x":0,"y":0,"w":1,"h":1}]},
              {"id":"s2","name":"Both","layers":[{"id":"L2","src":"a","x":0,"y":0,"w":1,"h":1},{"id":"L3","src":"b","x":0,"y":0,"w":1,"h":1}]},
              {"id":"s3","name":"Only a too","layers":[{"id":"L4","src":"a","x":0,"y":0,"w":1,"h":1}]},
              {"id":"p","name":"List","kind":"playlist","items":[{"sceneId":"s2"}]}]})"));
  EXPECT_TRUE(SourceEdits::usedInScene(studio, "a"));
  SourceEdits::removeSource(studio, "a");
  EXPECT_EQ(studio.source("a"), nullptr);
  std::vector<std::string> ids;
  for (const auto& s : studio.scenes) ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"s2", "p"}));
  EXPECT_EQ(studio.scene("s2")->layers.size(), 1u);
  EXPECT_EQ(studio.programId, "") << "Program's scene went";
  EXPECT_EQ(studio.previewId, "s2");
}

TEST(SourceEdits, UseInAndFolders) {
  Studio studio;
  studio.sources = {Source::fromJSON({{"id", "a"}, {"type", "camera"}, {"studioOnly", true}}), Source::fromJSON({{"id", "b"}, {"type", "test"}})};
  SourceEdits::setUseIn(studio, "a", "streamer");
  EXPECT_EQ(studio.sources[0].raw["owner"], "streamer");
  EXPECT_FALSE(studio.sources[0].raw.contains("studioOnly"));
  SourceEdits::setUseIn(studio, "a", "both");
  EXPECT_FALSE(studio.sources[0].raw.contains("owner"));
  SourceEdits::setFolder(studio, {"a", "b"}, "Cams");
  EXPECT_EQ(SourceEdits::folderNames(studio), std::vector<std::string>{"Cams"});
  EXPECT_EQ(studio.sources[1].raw["folder"], "Cams");
  SourceEdits::setFolder(studio, {"b"}, "");
  EXPECT_FALSE(studio.sources[1].raw.contains("folder"));
  EXPECT_TRUE(studio.sources[1].folder.empty());
}
