// The program end to end: a portrait in person mode over a green picture. Once the first mask
// is in, the room around the person shows the green and the person stays.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "ModelFiles.h"
#include "Support/TestSupport.h"
#include "nlohmann/json.hpp"

namespace {
bool green(QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; }

TEST(PersonKeyProgram, TheRoomGoesAndThePersonStays) {
  ASSERT_FALSE(ModelFiles::folder().empty()) << "the segmentation networks are missing: ./dev installs them with npm ci";
  std::string why;
  std::string portrait = ModelFiles::portrait(&why);
  if (portrait.empty()) GTEST_SKIP() << "the Debian registry cannot be reached for the portrait: " << why;
  TestSupport::TempDir dir;
  QImage field(64, 64, QImage::Format_RGB32);
  field.fill(QColor(0, 255, 0));
  ASSERT_TRUE(field.save(QString::fromStdString(dir.file("green.png"))));
  auto layer = [](const char* id, const char* src) {
    return nlohmann::json{{"id", id}, {"src", src}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}, {"fit", "stretch"}};
  };
  nlohmann::json person = layer("l2", "p");
  person["key"] = {{"on", true}, {"mode", "person"}};
  nlohmann::json studio = {
      {"resolution", "320x180"},
      {"sources", {{{"id", "g"}, {"type", "image"}, {"name", "Green"}, {"path", dir.file("green.png")}},
                   {{"id", "p"}, {"type", "image"}, {"name", "Portrait"}, {"path", portrait}}}},
      {"scenes", {{{"id", "a"}, {"name", "Alpha"}, {"layers", {layer("l1", "g"), person}}}}},
      {"programId", "a"}, {"previewId", "a"}, {"transition", {{"type", "fade"}, {"ms", 0}}}};
  nlohmann::json show = {{"id", "s1"}, {"name", "Person"}, {"kind", "show"}, {"studio", studio}};
  TestSupport::writeFile(dir.file("show.json"), show.dump());
  std::string snap = dir.file("p.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VL_DATA_DIR", QString::fromStdString(dir.file("data")));
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(TestSupport::bin("varnlight")),
          {"--show", QString::fromStdString(dir.file("show.json")), "--eng-script",
           QString::fromStdString("3:snap=" + snap + ";4:quit")});
  ASSERT_TRUE(p.waitForFinished(90000));
  std::string out = p.readAllStandardOutput().toStdString();
  EXPECT_NE(out.find("looks: person keying segments on the CPU"), std::string::npos) << out;
  QImage img(QString::fromStdString(snap));
  ASSERT_FALSE(img.isNull()) << out;
  // The portrait's top corners are wall; its middle is the astronaut.
  EXPECT_TRUE(green(img.pixel(4, 4))) << std::hex << img.pixel(4, 4) << "\n" << out;
  EXPECT_TRUE(green(img.pixel(img.width() - 5, 4))) << std::hex << img.pixel(img.width() - 5, 4) << "\n" << out;
  QRgb face = img.pixel(img.width() * 46 / 100, img.height() * 22 / 100);
  QRgb body = img.pixel(img.width() * 35 / 100, img.height() * 80 / 100);
  EXPECT_FALSE(green(face)) << std::hex << face;
  EXPECT_FALSE(green(body)) << std::hex << body;
}
}  // namespace
