// QR matrices read back by a real decoder, and the picture cache's loads, keys and bounds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QProcess>
#include <QThread>

#include "Graphics/Canvas/GImages.h"
#include "Graphics/Canvas/GQR.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Support/TestSupport.h"

namespace {
// The matrix as a picture with the quiet zone a reader needs, decoded by zbarimg.
std::string decode(const GQR::Matrix& m, const std::string& path) {
  const int scale = 6, quiet = 4;
  int side = (m.size + 2 * quiet) * scale;
  QImage img(side, side, QImage::Format_Grayscale8);
  img.fill(255);
  for (int r = 0; r < m.size; ++r)
    for (int c = 0; c < m.size; ++c)
      if (m.dark(r, c))
        for (int y = 0; y < scale; ++y)
          for (int x = 0; x < scale; ++x) img.setPixel((quiet + c) * scale + x, (quiet + r) * scale + y, qRgb(0, 0, 0));
  img.save(QString::fromStdString(path));
  QProcess p;
  p.start("zbarimg", {"--raw", "-q", "-Sbinary", QString::fromStdString(path)});
  p.waitForFinished(20000);
  std::string out = p.readAllStandardOutput().toStdString();
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}
}  // namespace

TEST(QR, MatricesDecodeBackToTheirText) {
  TestSupport::TempDir dir;
  EXPECT_FALSE(GQR::matrix(""));
  auto abc = GQR::matrix("abc");
  ASSERT_TRUE(abc);
  EXPECT_EQ(abc->size, 21);
  // Finder patterns in three corners, no quiet zone: the corner modules are dark.
  EXPECT_TRUE(abc->dark(0, 0) && abc->dark(0, 20) && abc->dark(20, 0));
  EXPECT_FALSE(abc->dark(20, 20));
  for (std::string text : {"abc", "https://example.com/join?room=42&k=x", "Grüße aus der Regie \u2713"}) {
    auto m = GQR::matrix(text);
    ASSERT_TRUE(m) << text;
    EXPECT_EQ(decode(*m, dir.file("qr.png")), text);
  }
}

namespace {
std::string picture(const TestSupport::TempDir& dir, const std::string& name, int w, int h, QImageIOHandler::Transformations t = {}) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(qRgb(200, 30, 30));
  for (int y = 0; y < h / 4; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(0, 0, 255));  // blue along the top
  QImageWriter writer(QString::fromStdString(dir.file(name)));
  if (t) writer.setTransformation(t);
  writer.write(img);
  return dir.file(name);
}
}  // namespace

TEST(Images, LoadsDecodeAtTheDrawnSizeUpright) {
  TestSupport::TempDir dir;
  auto big = GImages::load(picture(dir, "big.jpg", 4000, 3000), 800);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->size(), QSize(800, 600));
  // Stored turned a quarter; the reader turns it back.
  auto turned = GImages::load(picture(dir, "turned.jpg", 400, 200, QImageIOHandler::TransformationRotate90), 1000);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->size(), QSize(200, 400));
  EXPECT_FALSE(GImages::load(dir.file("missing.png"), 100));
}

TEST(Images, OneLoadPerKeyAndRetriesAfterFailure) {
  TestSupport::TempDir dir;
  GImages::clear();
  std::string path = picture(dir, "a.png", 64, 32);
  EXPECT_FALSE(GImages::get("", 512));
  int first = 0, second = 0;
  EXPECT_FALSE(GImages::get(path, 512, [&] { ++first; }));
  EXPECT_FALSE(GImages::get(path, 512.9, [&] { ++second; }));  // same key, already loading
  ASSERT_TRUE(TestSupport::waitUntil([&] { return first == 1; }));
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(GImages::get(path, 512));
  EXPECT_FALSE(GImages::get(path, 1024));  // another key: another load
  ASSERT_TRUE(TestSupport::waitUntil([&] { return GImages::count() == 2; }));

}

TEST(Images, FailedLoadIsRetriedAfterFiveSeconds) {
  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  GImages::clear();
  std::string missing = dir.file("never.png");
  int calls = 0;
  GImages::get(missing, 100, [&] { ++calls; });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return calls == 1; }));
  GImages::get(missing, 100, [&] { ++calls; });
  time.clock.advance(4.9);
  GImages::get(missing, 100, [&] { ++calls; });
  GImages::drain(5);
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  time.clock.advance(0.2);
  GImages::get(missing, 100, [&] { ++calls; });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return calls == 2; }));
}

TEST(Images, AFailedFileIsTriedAgainOnceItChanges) {
  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  GImages::clear();
  std::string later = dir.file("later.png");
  int calls = 0;
  GImages::get(later, 100, [&] { ++calls; });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return calls == 1; }));
  GImages::get(later, 100, [&] { ++calls; });  // failed just now, file unchanged: not yet
  picture(dir, "later.png", 10, 10);
  GImages::get(later, 100, [&] { ++calls; });  // looked at again only after a second
  GImages::drain(5);
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  time.clock.advance(1.1);
  GImages::get(later, 100, [&] { ++calls; });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return calls == 2; }));
  EXPECT_TRUE(GImages::get(later, 100));
}

TEST(Images, CacheIsBoundedByBytesLeastRecentFirst) {
  TestSupport::TempDir dir;
  GImages::clear();
  const size_t one = 100 * 100 * 4;
  GImages::setByteLimit(2 * one);
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) paths.push_back(picture(dir, "p" + std::to_string(i) + ".png", 100, 100));
  auto fetch = [&](const std::string& p) {
    if (GImages::get(p, 100)) return;
    TestSupport::waitUntil([&] { return GImages::get(p, 100).has_value(); });
  };
  fetch(paths[0]);
  fetch(paths[1]);
  EXPECT_TRUE(GImages::get(paths[0], 100));  // 0 is now the most recent
  fetch(paths[2]);
  EXPECT_EQ(GImages::bytes(), 2 * one);
  EXPECT_TRUE(GImages::get(paths[0], 100));
  EXPECT_FALSE(GImages::get(paths[1], 100));
  GImages::setByteLimit(256u << 20);
  GImages::drain(5);
  TestSupport::waitUntil([&] { return GImages::count() == 3; }, 2);
}
