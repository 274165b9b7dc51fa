#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "Helpers/Files.h"
#include "Model/JSONSafe.h"
#include "Support/TestSupport.h"

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(JSONSafe, NonFiniteNumbersBecomeZeroAndAreReportedOncePerPlace) {
  TestSupport::TempDir dir;
  TestSupport::LogCapture log;
  json doc = {{"a", {{"b", kInf}}}, {"keep", 1.5}, {"n", 3}, {"t", true}};
  ASSERT_TRUE(JSONSafe::write(doc, dir.file("x.json")));
  json back = json::parse(TestSupport::readFile(dir.file("x.json")));
  EXPECT_EQ(back["a"]["b"], 0);
  EXPECT_TRUE(back["a"]["b"].is_number_integer());
  EXPECT_EQ(back["keep"], 1.5);
  EXPECT_EQ(back["n"], 3);
  EXPECT_EQ(back["t"], true);
  EXPECT_TRUE(log.contains("json: non-finite number in x.json (a.b), written as 0"));
  size_t before = log.lines().size();
  ASSERT_TRUE(JSONSafe::write(doc, dir.file("x.json")));
  EXPECT_EQ(log.lines().size(), before);
  ASSERT_TRUE(JSONSafe::write(doc, dir.file("y.json")));
  EXPECT_TRUE(log.contains("json: non-finite number in y.json (a.b), written as 0"));
}

TEST(JSONSafe, ArrayPlacesAreNamedByIndex) {
  TestSupport::LogCapture log;
  auto bytes = JSONSafe::data(json::array({1, kNaN, 3}), "arr-doc", {});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "[1,0,3]");
  EXPECT_TRUE(log.contains("json: non-finite number in arr-doc ([1]), written as 0"));
}

TEST(JSONSafe, UnwritableDocumentsLeaveTheOldFile) {
  TestSupport::TempDir dir;
  TestSupport::LogCapture log;
  std::string path = dir.file("keep.json");
  TestSupport::writeFile(path, "{\"old\":1}");
  EXPECT_FALSE(JSONSafe::write(json(kInf), path));
  EXPECT_TRUE(log.contains("json: non-finite number in keep.json (value), written as 0"));
  EXPECT_TRUE(log.contains("json: keep.json holds a value JSON can't store, not written"));
  EXPECT_FALSE(JSONSafe::write(json::binary({1, 2, 3}), path));
  EXPECT_FALSE(JSONSafe::write(json("bare text"), path));
  EXPECT_EQ(TestSupport::readFile(path), "{\"old\":1}");
}

TEST(JSONSafe, InvalidUtf8IsReplacedNotThrown) {
  auto bytes = JSONSafe::data(json{{"name", std::string("bad\xff")}}, "u.json", {});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(json::parse(*bytes)["name"], "bad\xEF\xBF\xBD");
}

TEST(JSONSafe, OwnerFilesAreMode600AndPrettyOutputIsSorted) {
  TestSupport::TempDir dir;
  std::string path = dir.file("sub/settings.json");
  ASSERT_TRUE(JSONSafe::write(json{{"b", 1}, {"a", 2}}, path, {.pretty = true, .sorted = true}, true));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = TestSupport::readFile(path);
  EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
  EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST(JSONSafe, SetAsideNeverReplacesAnEarlierCopy) {
  TestSupport::TempDir dir;
  TestSupport::LogCapture log;
  std::string path = dir.file("profiles.json");
  TestSupport::writeFile(path, "first");
  auto a = JSONSafe::setAside(path);
  TestSupport::writeFile(path, "second");
  auto b = JSONSafe::setAside(path);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(TestSupport::readFile(*a), "first");
  EXPECT_EQ(TestSupport::readFile(*b), "second");
  EXPECT_FALSE(Files::exists(path));
  EXPECT_TRUE(log.contains("json: profiles.json could not be read, kept as " + Files::nameOf(*a)));
  EXPECT_FALSE(JSONSafe::setAside(dir.file("absent.json")));
  EXPECT_TRUE(log.contains("json: absent.json could not be read and could not be set aside"));
}

TEST(JSONSafe, ReadOrSetAsideKeepsTheUnreadableFile) {
  TestSupport::TempDir dir;
  std::string path = dir.file("h.json");
  EXPECT_FALSE(JSONSafe::readOrSetAside(path));
  TestSupport::writeFile(path, "{not json");
  EXPECT_FALSE(JSONSafe::readOrSetAside(path));
  EXPECT_FALSE(Files::exists(path));
  TestSupport::writeFile(path, "{\"ok\":true}");
  EXPECT_EQ((*JSONSafe::readOrSetAside(path))["ok"], true);
}
