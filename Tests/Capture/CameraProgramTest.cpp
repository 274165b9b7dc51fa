// The program run end to end on the capture double: camera frames reach the program picture
// in their own colours, for an HD camera (BT.709) and an SD one (BT.601).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "Support/TestSupport.h"

namespace {
bool near(QRgb c, int r, int g, int b) {
  return std::abs(qRed(c) - r) < 24 && std::abs(qGreen(c) - g) < 24 && std::abs(qBlue(c) - b) < 24;
}
}  // namespace

TEST(CameraProgram, camerasShowTheirColoursInTheProgram) {
  TestSupport::TempDir dir;
  auto layer = [](const char* id, const char* src, double x) {
    return nlohmann::json{{"id", id}, {"src", src}, {"x", x}, {"y", 0}, {"w", 0.5}, {"h", 1}, {"fit", "stretch"}};
  };
  nlohmann::json studio = {
      {"resolution", "320x180"},
      {"sources", {{{"id", "hd"}, {"type", "camera"}, {"name", "HD Cam"}},
                   {{"id", "sd"}, {"type", "camera"}, {"name", "SD Cam"}}}},
      {"scenes", {{{"id", "a"}, {"name", "Alpha"}, {"layers", {layer("l1", "hd", 0), layer("l2", "sd", 0.5)}}}}},
      {"programId", "a"}, {"previewId", "a"}, {"transition", {{"type", "fade"}, {"ms", 0}}}};
  nlohmann::json show = {{"id", "s1"}, {"name", "Cameras"}, {"kind", "show"}, {"studio", studio}};
  TestSupport::writeFile(dir.file("show.json"), show.dump());
  std::string snap = dir.file("p.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VL_DATA_DIR", QString::fromStdString(dir.file("data")));
  env.insert("VL_FAKE_CAMERAS", "HD Cam|m|usb-hd|yuyv:1920x1080@30|blue;SD Cam|m|usb-sd|yuyv:720x576@25,yuyv:720x576@30|red");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QString::fromStdString(TestSupport::bin("varnlight")),
          {"--show", QString::fromStdString(dir.file("show.json")), "--eng-script", QString::fromStdString("3:snap=" + snap + ";4:quit")});
  // The picture is what is judged here: a run that has written it is ended if it lingers.
  ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(QString::fromStdString(snap)) || p.state() == QProcess::NotRunning; }, 90));
  if (!p.waitForFinished(10000)) p.kill(), p.waitForFinished(5000);
  std::string out = p.readAllStandardOutput().toStdString();
  QImage img(QString::fromStdString(snap));
  ASSERT_FALSE(img.isNull()) << out;
  QRgb left = img.pixel(img.width() / 4, img.height() / 2), right = img.pixel(img.width() * 3 / 4, img.height() / 2);
  EXPECT_TRUE(near(left, 0, 0, 255)) << std::hex << left << "\n" << out;
  EXPECT_TRUE(near(right, 255, 0, 0)) << std::hex << right << "\n" << out;
}
