// Two threads parse colours, make QR codes and ask for pictures at the same time as the main
// thread, which finishes the picture loads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "Graphics/Canvas/GColor.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/Canvas/GQR.h"

TEST(CacheThreads, SharedTablesStayConsistent) {
  QTemporaryDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 4; ++i) {
    QImage img(32 + i, 16, QImage::Format_RGB32);
    img.fill(qRgb(10 * i, 20, 30));
    std::string p = dir.filePath(QString("p%1.png").arg(i)).toStdString();
    img.save(QString::fromStdString(p));
    paths.push_back(p);
  }
  paths.push_back(dir.filePath("missing.png").toStdString());
  GImages::setByteLimit(3 * 36 * 16 * 4);  // small: evictions happen while others look up
  std::atomic<bool> stop{false};
  auto work = [&](int seed) {
    for (int n = 0; n < 3000; ++n) {
      gfxColor("rgba(" + std::to_string((n * 7 + seed) % 2500) + ",1,2,.5)");
      if (n % 20 == 0) GQR::matrix("code " + std::to_string((n / 20 + seed) % 300));
      GImages::get(paths[size_t(n + seed) % paths.size()], 64 + (n % 3));
    }
  };
  std::thread a(work, 1), b(work, 2);
  std::thread waiter([&] {
    a.join();
    b.join();
    stop = true;
  });
  while (!stop) {
    work(3);
    QCoreApplication::processEvents();
  }
  waiter.join();
  GImages::drain(10);
  QCoreApplication::processEvents();
  EXPECT_LE(GColorMemo::size(), GColorMemo::kMax);
  EXPECT_LE(GQR::cached(), GQR::kMaxCached);
  EXPECT_LE(GImages::bytes(), size_t(3 * 36 * 16 * 4));
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
