// Names of ISO and multitrack recordings: display names made safe for files, names unique
// without regard to case within one recording, nothing on disk reused; the ISO picture sizes
// and the timing line that shows missing and doubled frames.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "Output/Record/IsoRecorder.h"
#include "Output/Record/RecordingNames.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(RecordingNames, SafeNames) {
  struct Case {
    const char* name;
    const char* safe;
  } cases[] = {
      {"Cam", "Cam"},
      {"A/B: 1", "A_B_ 1"},
      {"***", "_"},
      {"", "source"},
      {"   ", "source"},
      {" \t ", "_"},  // a tab is replaced before the ends are trimmed
      {"  Wide shot ", "Wide shot"},
      {"Café (2).v-1", "Café (2).v-1"},  // letters of any script stay
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"a\nb", "a_b"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecordingNames::safeName(c.name), c.safe) << c.name;
}

TEST(RecordingNames, NamesInOneRecordingDifferWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> names, picked;
  } cases[] = {
      {{"Cam", "cam"}, {"Cam", "cam 2"}},
      {{"source", "source", "SOURCE"}, {"source", "source 2", "SOURCE 3"}},
      {{"a", "a 2", "a"}, {"a", "a 2", "a 3"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> taken;
    std::vector<std::string> picked;
    for (const auto& n : c.names) picked.push_back(RecordingNames::claim(taken, n));
    EXPECT_EQ(picked, c.picked);
  }
}

TEST(RecordingNames, WhatIsOnDiskIsNeverReused) {
  TempDir dir;
  EXPECT_EQ(RecordingNames::freePath(dir.path(), "Cam", ".mp4"), dir.file("Cam.mp4"));
  writeFile(dir.file("Cam.mp4"), "x");
  EXPECT_EQ(RecordingNames::freePath(dir.path(), "Cam", ".mp4"), dir.file("Cam-2.mp4"));
  writeFile(dir.file("Cam-2.mp4"), "x");
  EXPECT_EQ(RecordingNames::freePath(dir.path(), "Cam", ".mp4"), dir.file("Cam-3.mp4"));
  // Folders follow the same rule.
  std::string folder = RecordingNames::freePath(dir.path(), "Studio ISO x", "");
  ASSERT_EQ(folder, dir.file("Studio ISO x"));
  std::filesystem::create_directory(folder);
  EXPECT_EQ(RecordingNames::freePath(dir.path(), "Studio ISO x", ""), dir.file("Studio ISO x-2"));
}

TEST(RecordingNames, FolderNameCarriesTheLocalDateAndTime) {
  std::string name = RecordingNames::folderName(std::time(nullptr));
  QRegularExpression form("^Studio ISO \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d$");
  EXPECT_TRUE(form.match(QString::fromStdString(name)).hasMatch()) << name;
}

TEST(RecordingNames, PictureSizesAreEvenAndAtLeastTwo) {
  std::pair<int, int> cases[] = {{1280, 1280}, {1279, 1278}, {719, 718}, {1, 2}, {0, 2}, {3, 2}};
  for (auto [in, out] : cases) EXPECT_EQ(IsoRecorder::evenSize(in), out) << in;
}

TEST(IsoRecorder, TimingLineCountsMissingAndDoubledFrames) {
  auto grid = [](std::vector<int> at) {
    std::vector<double> t;
    for (int s : at) t.push_back(100.0 + s / 30.0);
    return t;
  };
  struct Case {
    std::vector<double> pts;
    const char* line;
  } cases[] = {
      {{}, "iso-timing: Cam frames=7"},
      {{100.0}, "iso-timing: Cam frames=7"},
      {grid({0, 1, 2, 3}), "iso-timing: Cam frames=4 expected=4 (span 0.100 s) missing=0 duplicated=0 pts step min=33.333 max=33.333 ms"},
      {grid({0, 1, 4, 5}), "iso-timing: Cam frames=4 expected=6 (span 0.167 s) missing=2 duplicated=0 pts step min=33.333 max=100.000 ms"},
      {{100.0, 100.01, 100.01 + 1 / 30.0}, "iso-timing: Cam frames=3 expected=2 (span 0.043 s) missing=0 duplicated=1 pts step min=10.000 max=33.333 ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(IsoRecorder::timingLine("Cam", 7, c.pts), c.line);
}

TEST(IsoRecorder, RefusesWithoutAStudioAndAStopWhileOffAnswersAtOnce) {
  auto& iso = IsoRecorder::shared();
  EXPECT_EQ(iso.start(), std::optional<std::string>("The Studio is not ready yet."));
  EXPECT_FALSE(iso.on());
  bool called = false;
  iso.stop([&](std::optional<std::string> dir, int kept) {
    called = true;
    EXPECT_FALSE(dir.has_value());
    EXPECT_EQ(kept, 0);
  });
  EXPECT_TRUE(called);
}
