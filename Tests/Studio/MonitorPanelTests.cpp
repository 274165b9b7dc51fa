// The monitor panel's judgements: which scenes have a picture, the warning text, preview sound
// in the monitor, and snapshot files that never replace one already there.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "Audio/AudioEngine.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Monitor/SnapshotFile.h"
#include "Studio/Transition/MonitorViewSwitch.h"
#include "Model/AppSettings.h"

TEST(MonitorPanel, PictureTest) {
  Studio s = Studio::fromJSON(json::parse(R"({"sources":[{"id":"cam","type":"test"}],"scenes":[
    {"id":"hidden","layers":[{"id":"l","src":"cam","hidden":true}]},
    {"id":"shown","layers":[{"id":"l","src":"cam","hidden":true},{"id":"m","src":"cam"}]},
    {"id":"empty"},
    {"id":"list","kind":"playlist","items":[{"sceneId":"shown"},{"sceneId":"empty"}]},
    {"id":"dangling","kind":"playlist","items":[{"sceneId":"gone"}]},
    {"id":"none","kind":"playlist"}]})"));
  struct Row {
    const char* id;
    bool picture;
  };
  for (Row r : {Row{"hidden", false}, Row{"shown", true}, Row{"empty", false}, Row{"list", true}, Row{"dangling", false}, Row{"none", false},
                Row{"missing", false}})
    EXPECT_EQ(MonitorPanel::hasPicture(s, r.id), r.picture) << r.id;
}

TEST(MonitorPanel, WaitTextKeepsFreshEntriesByName) {
  std::map<std::string, Engine::Wait> waits{{"s1", {"Slides", "Loading", 10.0}}, {"c1", {"Camera", "Starting…", 10.0}},
                                            {"old", {"Aardvark", "gone", 8.4}}};
  EXPECT_EQ(MonitorPanel::waitText(waits, 10.2).toStdString(), "Camera: Starting… · Slides: Loading");
  EXPECT_EQ(MonitorPanel::waitText(waits, 11.5).toStdString(), "") << "1.5 s after they were last seen";
}

TEST(MonitorPanel, PreviewSoundSwitchesTheMonitorOnForItselfOnly) {
  auto& audio = AudioEngine::shared();
  audio.setMonitor(false);
  audio.monitor.pvw = false;
  MonitorPanel::togglePreviewSound(audio);
  EXPECT_TRUE(audio.monitor.on && audio.monitor.pvw) << "one click: preview sound, monitor switched on";
  MonitorPanel::togglePreviewSound(audio);
  EXPECT_FALSE(audio.monitor.pvw);
  EXPECT_FALSE(audio.monitor.on) << "the monitor it switched on goes off again";
  audio.setMonitor(true);
  MonitorPanel::togglePreviewSound(audio);
  MonitorPanel::togglePreviewSound(audio);
  EXPECT_TRUE(audio.monitor.on) << "a monitor that was already on stays on";
  audio.setMonitor(false);
}

TEST(SnapshotFile, NamesNeverReplaceAFile) {
  QTemporaryDir dir;
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::red);
  std::string folder = dir.path().toStdString() + "/deep/Snapshots";
  std::string base = SnapshotFile::baseName(QDateTime(QDate(2025, 3, 9), QTime(10, 4, 59)));
  EXPECT_EQ(base, "Varnlight 2025-03-09 10.04.59");
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(SnapshotFile::write(folder, base, image).value_or("none"));
  EXPECT_EQ(names, (std::vector<std::string>{folder + "/" + base + ".png", folder + "/" + base + " (2).png", folder + "/" + base + " (3).png"}));
  EXPECT_FALSE(SnapshotFile::write("/proc/nowhere", base, image)) << "a folder that cannot be made";
}

TEST(MonitorViewSwitch, ThirdSegmentStoresProgramOnly) {
  MonitorViewSwitch view;
  view.resize(84, 22);
  int picked = 0;
  view.onPick = [&] { ++picked; };
  EXPECT_EQ(view.segmentAt({70, 10}), 2);
  EXPECT_EQ(view.segmentAt({90, 10}), std::nullopt);
  view.pick(*view.segmentAt({70, 10}));
  EXPECT_EQ(AppSettings::shared().value({"ui", "monView"}), "pgm");
  EXPECT_EQ(picked, 1);
  AppSettings::shared().remove({"ui", "monView"});
}
