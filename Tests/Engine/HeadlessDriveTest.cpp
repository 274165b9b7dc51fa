// The program driven headless: a show of two scenes, an engine script that takes the second to
// program, and a snapshot that shows it. The script's "eng:" lines come out on standard output.
#include <QImage>
#include <QProcess>

#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(HeadlessDrive, ScriptTakesTheSceneAndTheSnapshotShowsIt) {
  TempDir dir;
  writeFile(dir.file("show.json"), R"({"id":"s1","name":"Drive","kind":"show","studio":{"resolution":"320x180",
    "sources":[{"id":"t1","type":"test","name":"Green","hue":120}],
    "scenes":[{"id":"a","name":"Alpha","bg":{"type":"color","color":"#ff0000"},"layers":[]},
              {"id":"b","name":"Beta","bg":{"type":"color","color":"#0000ff"},
               "layers":[{"id":"l1","src":"t1","x":0.25,"y":0.25,"w":0.5,"h":0.5,"fit":"stretch"}]}],
    "programId":"a","previewId":"a","transition":{"type":"fade","ms":300}}})");
  std::string snap = dir.file("pgm.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VL_DATA_DIR", QString::fromStdString(dir.file("data")));
  env.insert("QT_QPA_PLATFORM", "offscreen");  // no window on the shared display for other tests to find
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(bin("varnlight")),
          {"--show", QString::fromStdString(dir.file("show.json")), "--eng-script",
           QString::fromStdString("0.3:preview=Beta;0.5:take;1.5:log;1.7:snap=" + snap + ";1.8:nonsense=1;2:quit")});
  ASSERT_TRUE(p.waitForFinished(60000));
  std::string out = p.readAllStandardOutput().toStdString();
  for (const char* line : {"eng: preview=Beta", "eng: take", "eng: pgm=Beta pvw=Alpha trans=false", "eng: wrote " , "eng: unknown command nonsense=1"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  QImage img(QString::fromStdString(snap));
  ASSERT_FALSE(img.isNull()) << out;
  EXPECT_EQ(img.size(), QSize(320, 180));
  EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 255));    // Beta's background
  // Beta's layer: the test pattern's disc, in its hue (green) at the centre.
  QRgb disc = img.pixel(160, 90);
  EXPECT_NEAR(qRed(disc), 35, 4);
  EXPECT_NEAR(qGreen(disc), 139, 4);
  EXPECT_NEAR(qBlue(disc), 35, 4);
}
