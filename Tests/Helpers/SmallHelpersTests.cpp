#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <set>

#include "Helpers/Files.h"
#include "Helpers/Png.h"
#include "Helpers/StudioId.h"
#include "Helpers/TimeText.h"
#include "Support/TestSupport.h"

TEST(StudioId, SevenCharactersFromTheAlphabetAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string id = studioId();
    ASSERT_EQ(id.size(), 7u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

TEST(WritePNG, WritesReadableFileAndFailsWithoutCreatingFolders) {
  TestSupport::TempDir dir;
  QImage img(4, 3, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::red);
  EXPECT_TRUE(writePNG(img, dir.file("a.png")));
  QImage back(QString::fromStdString(dir.file("a.png")));
  EXPECT_EQ(back.size(), QSize(4, 3));
  EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_FALSE(writePNG(img, dir.file("missing/a.png")));
  EXPECT_FALSE(Files::exists(dir.file("missing")));
}

TEST(Files, AtomicWriteReplacesAndPrivateFilesAreNeverWorldReadable) {
  TestSupport::TempDir dir;
  std::string path = dir.file("secret.json");
  ASSERT_FALSE(Files::writeAtomic(path, "one", {.owner = true}));
  ASSERT_FALSE(Files::writeAtomic(path, "two", {.owner = true}));
  EXPECT_EQ(*Files::read(path), "two");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(Files, WriteIntoAMissingFolderReportsTheError) {
  auto err = Files::writeAtomic("/proc/nope/x.json", "x", {.owner = false, .makeFolder = false});
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->domain, Error::Posix);
}

TEST(Files, MadeFoldersTakeTheirModeAndPrivateOnesStayPrivate) {
  TestSupport::TempDir dir;
  auto modeOf = [](const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
  };
  mode_t old = ::umask(0);  // a lax umask must not open a private folder up
  bool made = Files::makeFolders(dir.file("a/b/c"), 0700);
  ::umask(old);
  ASSERT_TRUE(made);
  for (const char* p : {"a", "a/b", "a/b/c"}) EXPECT_EQ(modeOf(dir.file(p)), 0700u) << p;

  // An existing folder asked for as private is made private; an ordinary one keeps its mode.
  ::mkdir(dir.file("open").c_str(), 0777);
  ::chmod(dir.file("open").c_str(), 0777);
  ASSERT_TRUE(Files::makeFolders(dir.file("open"), 0700));
  EXPECT_EQ(modeOf(dir.file("open")), 0700u);
  ::chmod(dir.file("open").c_str(), 0775);
  ASSERT_TRUE(Files::makeFolders(dir.file("open/inner")));
  EXPECT_EQ(modeOf(dir.file("open")), 0775u);
  EXPECT_EQ(modeOf(dir.file("open/inner")), 0755u);

  TestSupport::writeFile(dir.file("file"), "x");
  EXPECT_FALSE(Files::makeFolders(dir.file("file")));
  EXPECT_FALSE(Files::makeFolders(dir.file("file/below")));
}

TEST(TimeText, IsoHasMillisecondsInUtc) {
  EXPECT_EQ(TimeText::iso(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(TimeText::iso(1772388245.1234), "2026-03-01T18:04:05.123Z");
  EXPECT_EQ(TimeText::iso(1.9996), "1970-01-01T00:00:02.000Z");
}
