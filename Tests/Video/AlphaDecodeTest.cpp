// Clips with transparency, made by the ffmpeg program: the left half opaque green, the right
// half transparent. With alpha kept they decode to straight BGRA with alpha 0 on the right;
// a clip without alpha (H.264) and any clip decoded without the option stay opaque YUV.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "Platform/Media/MediaDecoder.h"

namespace {
const char* kClip =
    "color=c=0x00ff00:size=320x180:rate=30:duration=2,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,W/2),255,0)'";

struct Made {
  QTemporaryDir dir;
  std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  bool make(const std::string& name, const std::string& codec) const {
    std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i \"" + std::string(kClip) + "\" " + codec + " '" + path(name) + "'";
    return std::system(cmd.c_str()) == 0;
  }
};

FramePtr firstPicture(const std::string& path, bool keepAlpha, std::string* error) {
  MediaDecoder::Options o;
  o.sound = false;
  o.tryHardware = false;
  o.keepAlpha = keepAlpha;
  if (auto seq = MediaDecoder::sequenceOf(path)) o.sequence = seq->pattern, o.sequenceStart = seq->start;
  auto d = MediaDecoder::open(path, o, error);
  if (!d) return nullptr;
  for (int i = 0; i < 100; ++i) {
    auto got = d->next();
    if (got == MediaDecoder::Got::Picture) return d->convert();
    if (got != MediaDecoder::Got::Sound) break;
  }
  return nullptr;
}

uint8_t alphaAt(const CpuFrame& f, int x, int y) { return f.planes[0][size_t(y) * f.strides[0] + size_t(x) * 4 + 3]; }
uint8_t greenAt(const CpuFrame& f, int x, int y) { return f.planes[0][size_t(y) * f.strides[0] + size_t(x) * 4 + 1]; }
}  // namespace

TEST(AlphaDecode, ClipsWithAlphaKeepIt) {
  Made made;
  ASSERT_TRUE(made.dir.isValid());
  struct Case {
    const char* name;
    const char* codec;
    bool alpha;
  } cases[] = {
      {"vp9.webm", "-c:v libvpx-vp9 -pix_fmt yuva420p -auto-alt-ref 0", true},
      {"prores.mov", "-c:v prores_ks -profile:v 4444 -pix_fmt yuva444p10le", true},
      {"animation.mov", "-c:v qtrle -pix_fmt argb", true},
      {"png.mov", "-c:v png -pix_fmt rgba", true},
      {"ffv1.mkv", "-c:v ffv1 -pix_fmt yuva420p", true},
      {"seq_0001.png", "", true},
      {"h264.mp4", "-c:v libx264 -pix_fmt yuv420p", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.name;
    if (file == "seq_0001.png") {
      ASSERT_TRUE(made.make("seq_%04d.png", ""));
    } else {
      ASSERT_TRUE(made.make(file, c.codec));
    }
    std::string error;
    FramePtr f = firstPicture(made.path(file), true, &error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->width, 320);
    if (!c.alpha) {
      EXPECT_EQ(f->format, CpuFrame::Format::YUV420);
      EXPECT_FALSE(f->straight);
      continue;
    }
    ASSERT_EQ(f->format, CpuFrame::Format::BGRA);
    EXPECT_TRUE(f->straight);
    EXPECT_EQ(alphaAt(*f, 40, 90), 255);
    EXPECT_GT(greenAt(*f, 40, 90), 240);
    EXPECT_EQ(alphaAt(*f, 280, 90), 0);
  }
  // Without the option the same VP9 clip is opaque YUV, as every other video is played.
  std::string error;
  FramePtr plain = firstPicture(made.path("vp9.webm"), false, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->format, CpuFrame::Format::YUV420);
}

TEST(AlphaDecode, NumberedPicturesNameTheirSequence) {
  QTemporaryDir dir;
  auto file = [&](const char* n) { return dir.filePath(n).toStdString(); };
  for (const char* n : {"wipe_0009.png", "wipe_0010.png", "100%_1.png", "100%_2.png", "lone_0001.png", "clip.png"}) {
    FILE* f = std::fopen(file(n).c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
  }
  auto seq = MediaDecoder::sequenceOf(file("wipe_0009.png"));
  ASSERT_TRUE(seq);
  EXPECT_EQ(seq->pattern, file("wipe_%04d.png"));
  EXPECT_EQ(seq->start, 9);
  seq = MediaDecoder::sequenceOf(file("100%_1.png"));
  ASSERT_TRUE(seq);
  EXPECT_EQ(seq->pattern, file("100%%_%01d.png"));  // a literal % is escaped for the pattern
  EXPECT_FALSE(MediaDecoder::sequenceOf(file("lone_0001.png")));  // no next picture
  EXPECT_FALSE(MediaDecoder::sequenceOf(file("clip.png")));
  EXPECT_FALSE(MediaDecoder::sequenceOf(file("clip.mov")));
}
