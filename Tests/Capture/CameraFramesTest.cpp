// Captured buffers into frames: packed 4:2:2 at the wanted size passes as it is; any other size
// is scaled to fill the wanted one, cropping what does not fit rather than stretching.
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include "Engine/Sources/CameraFrames.h"

namespace {
// A YUYV buffer whose pixels are red where `red(x, y)` holds and blue elsewhere (BT.601).
std::vector<uint8_t> yuyv(int w, int h, const std::function<bool(int, int)>& red) {
  std::vector<uint8_t> b(static_cast<size_t>(w * h * 2));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; x += 2) {
      uint8_t* p = &b[static_cast<size_t>((y * w + x) * 2)];
      bool r = red(x, y);
      p[0] = p[2] = r ? 81 : 41, p[1] = r ? 90 : 240, p[3] = r ? 240 : 110;
    }
  return b;
}

vl_capture_frame info(int w, int h) { return {1, w, h, w * 2, V4L2_PIX_FMT_YUYV}; }

// Share of output pixels that are mostly red.
double redShare(const CpuFrame& f) {
  int red = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const uint8_t* p = &f.planes[0][static_cast<size_t>(y * f.strides[0] + x * 4)];
      red += p[2] > 200 && p[0] < 60;
    }
  return static_cast<double>(red) / (f.width * f.height);
}
}  // namespace

TEST(CameraFrames, wantedSizeStaysPackedWithTheMatrixOfItsHeight) {
  struct Case {
    int w, h;
    CpuFrame::Matrix matrix;
  } cases[] = {{720, 576, CpuFrame::Matrix::BT601}, {1280, 720, CpuFrame::Matrix::BT709}};
  for (const auto& c : cases) {
    CameraFrames frames;
    auto buf = yuyv(c.w, c.h, [](int, int) { return true; });
    auto f = frames.make(buf.data(), buf.size(), info(c.w, c.h), c.w, c.h);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->format, CpuFrame::Format::YUYV);
    EXPECT_EQ(f->matrix, c.matrix) << c.h;
    EXPECT_EQ(f->planes[0][0], 81);
  }
}

TEST(CameraFrames, otherSizesFillByCropping) {
  struct Case {
    const char* what;
    int sw, sh, w, h;
    std::function<bool(int, int)> red;  // the parts that must be cropped away
  } cases[] = {
      {"4:3 into 16:9 loses top and bottom", 640, 480, 640, 360, [](int, int y) { return y < 56 || y >= 424; }},
      {"16:9 into 4:3 loses the sides", 1280, 720, 640, 480, [](int x, int) { return x < 150 || x >= 1130; }},
      {"same shape, scaled down", 1920, 1080, 640, 360, [](int, int) { return false; }},
  };
  for (const auto& c : cases) {
    CameraFrames frames;
    auto buf = yuyv(c.sw, c.sh, c.red);
    auto f = frames.make(buf.data(), buf.size(), info(c.sw, c.sh), c.w, c.h);
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(f->format, CpuFrame::Format::BGRA) << c.what;
    EXPECT_EQ(std::make_pair(f->width, f->height), std::make_pair(c.w, c.h)) << c.what;
    EXPECT_LT(redShare(*f), 0.01) << c.what;
  }
}

TEST(CameraFrames, shortOrUnknownBuffersAreRefused) {
  CameraFrames frames;
  auto buf = yuyv(64, 48, [](int, int) { return false; });
  EXPECT_FALSE(frames.make(buf.data(), buf.size() - 1, info(64, 48), 64, 48));
  auto narrow = info(64, 48);
  narrow.stride = 100;  // below two bytes a pixel
  EXPECT_FALSE(frames.make(buf.data(), buf.size(), narrow, 64, 48));
  auto jpeg = info(64, 48);
  jpeg.fourcc = V4L2_PIX_FMT_MJPEG;
  EXPECT_FALSE(frames.make(buf.data(), buf.size(), jpeg, 64, 48));
}
