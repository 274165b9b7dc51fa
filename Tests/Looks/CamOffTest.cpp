#include <gtest/gtest.h>

#include <QProcess>

#include "Engine/Cards/CamOff.h"
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/Looks/PlateDecoder.h"
#include "Model/AppSettings.h"
#include "Platform/Gpu/GpuContext.h"
#include "Support/TestSupport.h"

namespace {
json studio() {
  return json::parse(R"({"resolution":"320x180",
    "sources":[{"id":"c1","type":"camera","name":"Cam 1"},{"id":"c2","type":"camera","name":"Cam 2"},
               {"id":"t1","type":"test","name":"Pattern","hue":120},
               {"id":"s1","type":"shot","name":"Close","of":"t1"}],
    "scenes":[{"id":"a","name":"Alpha","layers":[{"id":"l1","src":"t1","x":0,"y":0,"w":1,"h":1,"fit":"stretch"}]}],
    "programId":"a","previewId":"a","transition":{"type":"fade","ms":0}})");
}

std::unique_ptr<Engine> make(std::optional<std::string> side = std::nullopt) {
  EngineLinks::shared() = EngineLinks{};
  EngineLinks::shared().activeSide = [side] { return side; };
  AppSettings::shared().set({"ui", "camOff"}, json(false));
  AppSettings::shared().set({"ui", "offPic"}, std::nullopt);
  return Engine::make(Studio::fromJSON(studio()));
}

std::vector<std::string> carded(Engine& e) {
  std::vector<std::string> ids;
  for (const auto& [id, card] : e.comp->camOff) ids.push_back(id);
  return ids;
}
}  // namespace

TEST(CamOff, CardFollowsTheSwitchTheViewAndTheMainCamera) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto e = make("streamer");
  ASSERT_TRUE(e);
  EXPECT_TRUE(carded(*e).empty());
  AppSettings::shared().set({"ui", "camOff"}, json(true));  // the observer applies it
  EXPECT_EQ(carded(*e), std::vector<std::string>{"c1"});
  EXPECT_EQ(e->comp->camOff["c1"], (CamOffCard{CamOff::yourName(), "#ffb88a", std::nullopt, "initial"}));

  e->edit([](Studio& s) { s.sources[1].raw["main"] = true; });
  EXPECT_EQ(carded(*e), std::vector<std::string>{"c2"});

  EngineLinks::shared().activeSide = [] { return std::optional<std::string>("studio"); };
  CamOff::apply(*e);
  EXPECT_TRUE(carded(*e).empty());
  EXPECT_FALSE(e->camOffSource);
  AppSettings::shared().set({"ui", "camOff"}, json(false));
}

TEST(CamOff, PictureOnlyWithAPictureStyleAndAPath) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto e = make();
  ASSERT_TRUE(e);
  struct Case {
    json offPic;
    std::optional<std::string> image;
    std::string style;
  } cases[] = {
      {{{"style", "photo"}, {"path", ""}}, std::nullopt, "photo"},
      {{{"style", "initial"}, {"path", "/x.png"}}, std::nullopt, "initial"},
      {{{"style", "fill"}, {"path", "/x.png"}}, "/x.png", "fill"},
      {"not a dictionary", std::nullopt, "initial"},
  };
  AppSettings::shared().set({"ui", "camOff"}, json(true));
  for (const auto& c : cases) {
    AppSettings::shared().set({"ui", "offPic"}, c.offPic);
    ASSERT_EQ(e->comp->camOff.count("c1"), 1u) << c.offPic.dump();
    EXPECT_EQ(e->comp->camOff["c1"].image, c.image) << c.offPic.dump();
    EXPECT_EQ(e->comp->camOff["c1"].style, c.style) << c.offPic.dump();
  }
  AppSettings::shared().set({"ui", "camOff"}, json(false));
}

TEST(CamOff, TheActionRightAfterASettingsChangeDoesNotToggleBack) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto e = make();
  ASSERT_TRUE(e);
  int changes = 0;
  e->onChange.push_back([&] { ++changes; });
  AppSettings::shared().set({"ui", "camOff"}, json(true));
  CamOff::toggle(*e);  // same main-queue turn: the switch stays on
  EXPECT_TRUE(AppSettings::shared().uiBool("camOff", false));
  EXPECT_EQ(changes, 1);
  TestSupport::waitUntil([&] { return !e->camOffJustSet; });
  CamOff::toggle(*e);  // a later turn: the action toggles
  EXPECT_FALSE(AppSettings::shared().uiBool("camOff", true));
  EXPECT_TRUE(carded(*e).empty());
}

TEST(CamOff, ASwitchedOffCameraNeverShowsItsPicture) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto e = make();
  ASSERT_TRUE(e);
  TestSupport::TempDir dir;
  // A "photo" card whose picture is still loading shows the initial card, not the live picture.
  CamOff::set(*e, "t1", CamOffCard{"Ann", "#ffb88a", dir.file("slow.png"), "photo"});
  auto target = GpuTexture::make(320, 180);
  auto cb = e->comp->commandBuffer();
  auto scene = e->studio.scenes[0];
  e->comp->render(&scene, e->pictures, e->specs, *target, *cb);
  cb->commit();
  QImage img = e->comp->image(*target);
  EXPECT_EQ(img.pixelColor(4, 4), QColor("#161a23"));
  CamOff::set(*e, "t1", std::nullopt);
  EXPECT_TRUE(carded(*e).empty());
}

TEST(CamOff, CleanPlateOfAShotIsItsCamerasPicture) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto e = make();
  ASSERT_TRUE(e);
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    auto p = e->picture("t1");
    return p && p->texture();
  }));
  for (const char* id : {"t1", "s1"}) {
    auto url = CamOff::capturePlate(*e, id);
    ASSERT_TRUE(url) << id;
    auto pic = PlateDecoder::decode(*url);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 320);
  }
  EXPECT_FALSE(CamOff::capturePlate(*e, "nosuch"));
}

TEST(CamOff, ScriptPlateWritesA320x180Jpeg) {
  TestSupport::TempDir dir;
  json show = {{"id", "s1"}, {"name", "Plate"}, {"kind", "show"}, {"studio", studio()}};
  show["studio"]["resolution"] = "640x360";
  TestSupport::writeFile(dir.file("show.json"), show.dump());
  std::string plate = dir.file("plate.jpg");
  TestSupport::writeFile(dir.file("blocker"), "a file where a folder would have to be");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VL_DATA_DIR", QString::fromStdString(dir.file("data")));
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(TestSupport::bin("varnlight")),
          {"--show", QString::fromStdString(dir.file("show.json")), "--eng-script",
           QString::fromStdString("1:plate=t1|" + plate + ";1.1:plate=t1|" + dir.file("blocker/plate.jpg") +
                                 ";1.2:plate=nosuch;1.5:quit")});
  ASSERT_TRUE(p.waitForFinished(60000));
  std::string out = p.readAllStandardOutput().toStdString();
  EXPECT_NE(out.find("eng: plate none"), std::string::npos) << out;
  auto at = out.find("eng: plate ");
  ASSERT_NE(at, std::string::npos) << out;
  QImage img(QString::fromStdString(plate), "JPEG");
  ASSERT_FALSE(img.isNull()) << out;
  EXPECT_EQ(img.size(), QSize(320, 180));
  std::string bytes = TestSupport::readFile(plate);
  EXPECT_NE(out.find("eng: plate " + std::to_string(bytes.size()) + " bytes"), std::string::npos) << out;
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
  // A plate that cannot be written is a failure, never a byte count.
  EXPECT_NE(out.find("eng: plate failed: could not write " + dir.file("blocker/plate.jpg") + ": "), std::string::npos) << out;
  EXPECT_EQ(out.find("eng: plate " + std::to_string(bytes.size()) + " bytes"), out.rfind("eng: plate " + std::to_string(bytes.size()) + " bytes")) << out;
}
