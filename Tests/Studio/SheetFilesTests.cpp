// The files behind the source sheets: which deck ids may name a folder, removal that never
// leaves the slides folder (links resolved, whole path components), and the slide picture cache
// bounded by decoded bytes.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "Studio/Sheets/DeckFiles.h"
#include "Studio/Sheets/SlidePictures.h"
#include "Support/TestSupport.h"

namespace fs = std::filesystem;

TEST(DeckFiles, RemovesOnlyInsideTheSlidesFolder) {
  TestSupport::TempDir dir;
  fs::path data(dir.path()), slides = data / "slides";
  fs::create_directories(slides / "deck-1");
  fs::create_directories(data / "slides-other" / "x");
  fs::create_directories(data / "outside");
  fs::create_directory_symlink(data / "outside", slides / "link");
  const std::string tooLong(65, 'a');
  struct Case {
    std::string id;
    bool removed;
  };
  const Case cases[] = {
      {"", false}, {"..", false}, {"a/b", false}, {"./", false}, {"wp53-keep/..", false},
      {tooLong, false},
      {"link", false},  // a link out of the folder is not followed
      {"missing", false},
      {"deck-1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(DeckFiles::remove(data.string(), c.id), c.removed) << c.id;
  EXPECT_FALSE(fs::exists(slides / "deck-1"));
  EXPECT_TRUE(fs::exists(data / "outside"));
  EXPECT_TRUE(fs::exists(data / "slides-other" / "x")) << "a sibling sharing the prefix is untouched";
  EXPECT_TRUE(DeckFiles::usableId("wp53-gone"));
  EXPECT_TRUE(DeckFiles::usableId("Ab_9"));
}

TEST(SlidePictures, KeepsTheNewestWithinTheBudget) {
  TestSupport::TempDir dir;
  QImage image(100, 100, QImage::Format_ARGB32);  // 40 000 bytes decoded
  image.fill(Qt::red);
  std::string path = dir.file("p.png");
  ASSERT_TRUE(image.save(QString::fromStdString(path)));
  SlidePictures cache(100000);
  cache.get("d/0", path);
  cache.get("d/1", path);
  cache.get("d/0", path);  // used again: now the newest
  cache.get("e/2", path);  // over the budget: the least recently used goes
  EXPECT_LE(cache.bytes(), 100000u);
  EXPECT_TRUE(cache.has("d/0"));
  EXPECT_FALSE(cache.has("d/1"));
  EXPECT_TRUE(cache.has("e/2"));
  cache.dropDeck("d");
  EXPECT_FALSE(cache.has("d/0"));
  EXPECT_EQ(cache.count(), 1u);
  EXPECT_TRUE(cache.get("x/0", dir.file("none.png")).isNull());
}
