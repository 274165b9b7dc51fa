#include <gtest/gtest.h>

#include "App/BenchShow.h"

TEST(BenchShow, GridAndSceneB) {
  struct Case {
    size_t files;
    int cols, rows;
    std::vector<std::string> sceneB;
  };
  const Case cases[] = {
      {1, 1, 1, {"v0"}},
      {2, 2, 1, {"v1", "v0"}},
      {3, 2, 2, {"v1", "v2", "v0"}},
      {4, 2, 2, {"v1", "v2", "v3", "v0"}},
      {5, 3, 2, {"v1", "v2", "v3", "v4", "v0"}},
      {9, 3, 3, {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v0"}},
      {10, 4, 3, {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v0"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> files;
    for (size_t i = 0; i < c.files; ++i) files.push_back("/m/" + std::to_string(i) + ".mp4");
    EXPECT_EQ(BenchShow::grid(c.files), std::make_pair(c.cols, c.rows)) << c.files;
    auto show = BenchShow::make(files, "1280x720");
    EXPECT_EQ(show["resolution"], "1280x720");
    ASSERT_EQ(show["sources"].size(), c.files);
    EXPECT_EQ(show["sources"][0]["mode"], "loop");
    const auto& b = show["scenes"][1]["layers"];
    std::vector<std::string> shown;
    for (const auto& layer : b) shown.push_back(layer["src"]);
    EXPECT_EQ(shown, c.sceneB) << c.files;
    const auto& last = show["scenes"][0]["layers"][c.files - 1];
    size_t i = c.files - 1;
    EXPECT_DOUBLE_EQ(last["x"].get<double>(), static_cast<double>(i % c.cols) / c.cols);
    EXPECT_DOUBLE_EQ(last["y"].get<double>(), static_cast<double>(i / c.cols) / c.rows);
    EXPECT_DOUBLE_EQ(last["w"].get<double>(), 1.0 / c.cols);
  }
  EXPECT_EQ(BenchShow::loadLine(4, 123.45, 59.96), "  t=   4s  cpu=123.5%  composite=60.0 fps");
}
