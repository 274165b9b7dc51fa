// The test pattern and the painted-source base, the pointer dot, and picture files.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "Engine/Sources/ImageSource.h"
#include "Engine/Sources/PhonePointer.h"
#include "Engine/Sources/TestSource.h"
#include "Model/AudioFile.h"
#include "Support/TestSupport.h"

namespace {
Source testSpec(const std::string& id, const std::string& name, json raw = json::object()) {
  Source s;
  s.id = id;
  s.type = "test";
  s.name = name;
  s.raw = std::move(raw);
  return s;
}

// A painted source of any size that fills its canvas with one colour.
class Flat : public PaintedSource {
 public:
  Flat(int w, int h) : PaintedSource(testSpec("f", "Flat"), w, h, "flat") {}
  ~Flat() override { finishPainting(); }
  void paintOnce() {
    paintQueue().async([this] { render(); });
    finishPainting();
  }

 protected:
  void paint(QPainter& p, double w, double h) override { p.fillRect(QRectF(0, 0, w, h), Qt::red); }
};
}  // namespace

TEST(TestSource, HueComesFromTheRecordOrTheId) {
  EXPECT_EQ(TestSource::hueOf(testSpec("a", "A", {{"hue", 200}})), 200);
  EXPECT_EQ(TestSource::hueOf(testSpec("a", "A", {{"hue", "blue"}})), 0);
  for (const char* id : {"x1", "x2", "abcdefg"}) {
    double h = TestSource::hueOf(testSpec(id, "A"));
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 360);
  }
}

TEST(TestSource, ClockTextWrapsAndCountsThirtyFrames) {
  struct Case {
    double ms;
    const char* text;
  };
  const Case cases[] = {{0, "00:00:00:00"},
                        {999, "00:00:00:29"},
                        {3723500, "01:02:03:14"},
                        {24 * 3600000.0 + 1000, "00:00:01:00"}};
  for (const Case& c : cases) EXPECT_EQ(TestSource::clockText(c.ms), c.text) << c.ms;
}

TEST(TestSource, PaintsInItsHueAtThirtyFramesWhileShownAndTwoWhileNot) {
  TestSupport::VirtualTime time;
  TestSource t(testSpec("t1", "Bars", {{"hue", 200}}));
  t.start();
  t.start();  // one timer only
  time.clock.advance(1.0);
  t.finishPainting();
  t.update(0);
  int64_t shownRate = t.framesReceived();
  EXPECT_GE(shownRate, 30);
  EXPECT_LE(shownRate, 32);
  t.setShown(false);
  int64_t before = t.framesReceived();
  time.clock.advance(1.0);
  t.finishPainting();
  t.update(0);
  EXPECT_LE(t.framesReceived() - before, 3);
  t.stop();
  before = t.framesReceived();
  time.clock.advance(1.0);
  t.finishPainting();
  EXPECT_EQ(t.framesReceived(), before) << "a stopped pattern paints nothing";
  EXPECT_FALSE(t.running());

  TexturePtr tex = t.texture();
  ASSERT_TRUE(tex) << "no OpenGL: the pattern has no texture";
  std::vector<uint8_t> px = tex->readBGRA(640, 360, 1, 1);  // the disc's centre
  ASSERT_EQ(px.size(), 4u);
  QColor want = TestSource::hslColor(200, 60, 34, 1);
  EXPECT_NEAR(px[2], want.red(), 2);
  EXPECT_NEAR(px[1], want.green(), 2);
  EXPECT_NEAR(px[0], want.blue(), 2);
}

TEST(PaintedSource, NoFrameIsPushedWhenThereIsNothingToPaintInto) {
  struct Case {
    int w, h;
    int64_t frames;
  };
  const Case cases[] = {{64, 36, 1}, {20000, 10, 0}, {0, 10, 0}};
  for (const Case& c : cases) {
    Flat f(c.w, c.h);
    f.paintOnce();
    EXPECT_EQ(f.framesReceived(), c.frames) << c.w << "x" << c.h;
  }
}

TEST(PhonePointer, SizeSettingAndDot) {
  struct Case {
    const char* id;
    double k;
  };
  const Case cases[] = {{"medium", 0.16}, {"large", 0.22}, {"small", 0.11}, {"", 0.11}, {"huge", 0.11}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PhonePointer::sizeK(c.id), c.k) << c.id;

  auto draw = [](bool down) {
    QImage img(120, 120, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    PhonePointer::paint(p, 120, down);
    p.end();
    return img;
  };
  QImage up = draw(false), down = draw(true);
  // r = 20 released, 17.2 pressed: 18.5 px from the centre is inside one and outside the other.
  EXPECT_GT(qAlpha(up.pixel(60 + 14, 60)), qAlpha(up.pixel(60 + 30, 60)));
  QColor fillDown = QColor::fromRgba(down.pixel(60 + 10, 60));
  EXPECT_GT(fillDown.blue(), fillDown.red()) << "pressed is blue";
  QColor centre = QColor::fromRgba(up.pixel(60, 60));
  EXPECT_GT(centre.alpha(), 200);
  PhonePointer::shared().set(PhonePointer::State{0.5, 0.5, 1, 0, -1});
  ASSERT_TRUE(PhonePointer::shared().state());
  EXPECT_DOUBLE_EQ(PhonePointer::shared().state()->x, 0.5);
  PhonePointer::shared().set(std::nullopt);
  EXPECT_FALSE(PhonePointer::shared().state());
}

TEST(ImageSource, DecodesPicturesUprightAndRefusesWhatItCannotHold) {
  TestSupport::TempDir dir;
  QImage half(2, 1, QImage::Format_ARGB32);
  half.setPixel(0, 0, qRgba(255, 0, 0, 128));
  half.setPixel(1, 0, qRgba(0, 0, 255, 255));
  ASSERT_TRUE(half.save(QString::fromStdString(dir.file("half.png"))));
  QImage huge(20000, 100, QImage::Format_Grayscale8);
  huge.fill(0);
  ASSERT_TRUE(huge.save(QString::fromStdString(dir.file("huge.png"))));
  QImage grey(4, 4, QImage::Format_Grayscale8);
  grey.fill(200);
  ASSERT_TRUE(grey.save(QString::fromStdString(dir.file("grey.png"))));
  QImage sideways(8, 4, QImage::Format_RGB32);
  sideways.fill(Qt::blue);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sideways.setPixel(x, y, qRgb(255, 0, 0));
  QImageWriter w(QString::fromStdString(dir.file("turned.jpg")));
  w.setTransformation(QImageIOHandler::TransformationRotate90);  // stored sideways, with EXIF orientation
  w.setQuality(100);
  ASSERT_TRUE(w.write(sideways));
  TestSupport::writeFile(dir.file("note.png"), "not a picture");

  FramePtr f = ImageSource::load(dir.file("half.png"));
  ASSERT_TRUE(f);
  const uint8_t* p = f->planes[0].data();
  EXPECT_NEAR(p[2], 128, 1) << "red, premultiplied by half alpha";
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(p[4 + 3], 255);

  FramePtr g = ImageSource::load(dir.file("grey.png"));
  ASSERT_TRUE(g);
  const uint8_t* q = g->planes[0].data();
  EXPECT_EQ(q[0], q[1]);
  EXPECT_EQ(q[1], q[2]);
  EXPECT_EQ(q[3], 255) << "no alpha: opaque";

  FramePtr t = ImageSource::load(dir.file("turned.jpg"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 4);
  EXPECT_EQ(t->height, 8);
  EXPECT_GT(t->planes[0][2], 200) << "the red half on top, as the orientation says";

  for (const char* name : {"huge.png", "note.png", "missing.png"}) EXPECT_FALSE(ImageSource::load(dir.file(name))) << name;

  Source s;
  s.id = "i1";
  s.path = dir.file("half.png");
  ImageSource src(s);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return src.decoded(); }, 10));
  src.update(0);
  if (TexturePtr tex = src.texture()) EXPECT_EQ(tex->width(), 2);
}

TEST(SoundFiles, OpenPanelsOfferEverySoundExtension) {
  std::string filter = AudioFile::audioTypes();
  for (const char* ext : {"*.wav", "*.mp3", "*.m4a", "*.aac", "*.aif", "*.aiff", "*.aifc", "*.caf", "*.flac"})
    EXPECT_NE(filter.find(ext), std::string::npos) << ext;
  EXPECT_EQ(filter.rfind("Sound files (", 0), 0u);
  EXPECT_TRUE(AudioFile::isAudioPath("Song.MP3"));
  EXPECT_FALSE(AudioFile::isAudioPath("clip.mov"));
}
