// The shipped networks on a real portrait: the person comes out as person, the sky as room.
#include <gtest/gtest.h>

#include <QImage>

#include "ModelFiles.h"
#include "Platform/Vision/SelfieSegmenter.h"

namespace {
// Share of mask values in the box (fractions of the mask's size) that pass `test`.
template <class Test>
double share(const SegmentMask& m, double x0, double y0, double x1, double y1, Test test) {
  int n = 0, hit = 0;
  for (int y = int(y0 * m.height); y < int(y1 * m.height); ++y)
    for (int x = int(x0 * m.width); x < int(x1 * m.width); ++x) ++n, hit += test(m.values[size_t(y * m.width + x)]);
  return double(hit) / std::max(n, 1);
}

class SelfieSegmenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = ModelFiles::folder();
    ASSERT_FALSE(folder.empty()) << "the segmentation networks are missing: ./dev installs them with npm ci";
    std::string why;
    seg = SelfieSegmenter::open(folder, &why);
    ASSERT_TRUE(seg) << why;
    EXPECT_EQ(why, "");
    std::string path = ModelFiles::portrait(&why);
    if (path.empty()) GTEST_SKIP() << "the Debian registry cannot be reached for the portrait: " << why;
    portrait = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(portrait.size(), QSize(512, 512));
  }
  std::optional<SegmentMask> segment(const QImage& img) {
    return seg->segment({img.constBits(), img.width(), img.height(), int(img.bytesPerLine())});
  }
  std::shared_ptr<SelfieSegmenter> seg;
  QImage portrait;
};

TEST_F(SelfieSegmenterTest, ThePortraitIsPersonAndItsTopCornersRoom) {
  EXPECT_FALSE(seg->usesWide(512, 512));
  auto m = segment(portrait);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->width, 256);
  EXPECT_EQ(m->height, 256);
  auto person = [](uint8_t v) { return v > 200; };
  auto room = [](uint8_t v) { return v < 50; };
  EXPECT_GT(share(*m, 0.38, 0.12, 0.55, 0.30, person), 0.9) << "face";
  EXPECT_GT(share(*m, 0.20, 0.60, 0.55, 0.95, person), 0.9) << "body";
  EXPECT_GT(share(*m, 0.0, 0.0, 0.15, 0.15, room), 0.9) << "top left";
  EXPECT_GT(share(*m, 0.85, 0.0, 1.0, 0.15, room), 0.9) << "top right";
}

TEST_F(SelfieSegmenterTest, AWidePictureGoesThroughTheWideNetwork) {
  ASSERT_TRUE(seg->usesWide(1920, 1080));
  EXPECT_FALSE(seg->usesWide(1080, 1920));
  // The portrait centred on a wide grey picture: the person stays person, the sides room.
  QImage wide(910, 512, QImage::Format_RGBA8888);
  wide.fill(QColor(128, 128, 128));
  for (int y = 0; y < 512; ++y) std::memcpy(wide.scanLine(y) + 199 * 4, portrait.constScanLine(y), 512 * 4);
  auto m = segment(wide);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->width, 256);
  EXPECT_EQ(m->height, 144);
  EXPECT_GT(share(*m, 0.35, 0.65, 0.5, 0.95, [](uint8_t v) { return v > 200; }), 0.8) << "body";
  EXPECT_GT(share(*m, 0.0, 0.0, 0.1, 1.0, [](uint8_t v) { return v < 50; }), 0.9) << "left side";
}

TEST_F(SelfieSegmenterTest, RefusesPicturesItCannotRead) {
  uint8_t px[4] = {};
  EXPECT_FALSE(seg->segment({nullptr, 4, 4, 16}));
  EXPECT_FALSE(seg->segment({px, 0, 1, 4}));
  EXPECT_FALSE(seg->segment({px, 2, 1, 4}));  // rows shorter than the width
  auto one = seg->segment({px, 1, 1, 4});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->values.size(), size_t(256 * 256));
}
}  // namespace
