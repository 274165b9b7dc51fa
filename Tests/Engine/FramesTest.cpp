// CPU frames into textures: BGRA through a pixel-buffer object keeps its bytes and row order;
// NV12 and planar YUV come out as the RGB their values code; pools hand memory back.
#include "GpuFixture.h"
#include "Platform/Frames/FramePool.h"
#include "Platform/Frames/FrameUploader.h"

using namespace GpuFixture;

namespace {
// Fills a YUV frame with one limited-range BT.709 colour.
void fillYuv(CpuFrame& f, int y, int u, int v) {
  std::fill(f.planes[0].begin(), f.planes[0].end(), static_cast<uint8_t>(y));
  if (f.format == CpuFrame::Format::NV12) {
    for (size_t i = 0; i + 1 < f.planes[1].size(); i += 2) f.planes[1][i] = static_cast<uint8_t>(u), f.planes[1][i + 1] = static_cast<uint8_t>(v);
  } else {
    std::fill(f.planes[1].begin(), f.planes[1].end(), static_cast<uint8_t>(u));
    std::fill(f.planes[2].begin(), f.planes[2].end(), static_cast<uint8_t>(v));
  }
}
}  // namespace

TEST(Frames, BgraUploadKeepsBytesAndRowOrder) {
  REQUIRE_GPU();
  auto pool = FramePool::make();
  auto f = pool->get(CpuFrame::Format::BGRA, 6, 3);
  ASSERT_TRUE(f);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      uint8_t* p = &f->planes[0][(y * 6 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 40), p[1] = static_cast<uint8_t>(y * 100), p[2] = 7, p[3] = 255;
    }
  FrameUploader up;
  auto tex = up.upload(*f);
  ASSERT_TRUE(tex);
  auto back = tex->readBGRA();
  EXPECT_EQ(back, f->planes[0]);
}

// A screen image lent by its capture: read in place, its undefined fourth byte made opaque,
// and a lent size too short for the picture refused like a short plane.
TEST(Frames, LentBgrxIsUploadedOpaque) {
  REQUIRE_GPU();
  auto image = std::make_shared<std::vector<uint8_t>>(4 * 2 * 4);
  for (size_t i = 0; i < image->size(); i += 4) (*image)[i] = 10, (*image)[i + 1] = 20, (*image)[i + 2] = 30, (*image)[i + 3] = 0;
  CpuFrame f;
  f.format = CpuFrame::Format::BGRX;
  f.width = 4, f.height = 2;
  f.strides[0] = 16;
  f.lent[0] = image->data();
  f.lentSize[0] = image->size();
  f.hold = image;
  FrameUploader up;
  auto tex = up.upload(f);
  ASSERT_TRUE(tex);
  EXPECT_TRUE(tex->opaque);
  auto back = tex->readBGRA();
  ASSERT_EQ(back.size(), image->size());
  for (size_t i = 0; i < back.size(); i += 4)
    EXPECT_EQ(std::vector<uint8_t>(back.begin() + long(i), back.begin() + long(i) + 4), (std::vector<uint8_t>{10, 20, 30, 255})) << i;
  f.lentSize[0] = 16;  // one row of two
  EXPECT_FALSE(FrameUploader().upload(f));
}

TEST(Frames, YuvFramesBecomeTheirRgb) {
  REQUIRE_GPU();
  struct Case {
    CpuFrame::Format format;
    int y, u, v;
    Bgra want;
  } cases[] = {
      {CpuFrame::Format::NV12, 235, 128, 128, {255, 255, 255, 255}},  // white
      {CpuFrame::Format::NV12, 16, 128, 128, {0, 0, 0, 255}},         // black
      {CpuFrame::Format::YUV420, 63, 102, 240, {0, 0, 255, 255}},     // BT.709 red
      {CpuFrame::Format::NV12, 32, 240, 118, {255, 0, 0, 255}},       // BT.709 blue
  };
  for (const auto& c : cases) {
    auto pool = FramePool::make();
    auto f = pool->get(c.format, 8, 4);
    ASSERT_TRUE(f);
    fillYuv(*f, c.y, c.u, c.v);
    FrameUploader up;
    auto tex = up.upload(*f);
    ASSERT_TRUE(tex);
    auto got = at(tex->readBGRA(), 8, 3, 2);
    EXPECT_TRUE(near(got, c.want, 4)) << text(got) << " want " << text(c.want);
  }
}

TEST(Frames, PoolRecyclesReleasedFramesAndRefusesBadSizes) {
  auto pool = FramePool::make(2);
  auto a = pool->get(CpuFrame::Format::NV12, 64, 32);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->planes[1].size(), 64u * 16u);
  const uint8_t* memory = a->planes[0].data();
  a.reset();
  EXPECT_EQ(pool->freeCount(), 1u);
  EXPECT_EQ(pool->get(CpuFrame::Format::NV12, 64, 32)->planes[0].data(), memory);
  EXPECT_FALSE(pool->get(CpuFrame::Format::BGRA, 0, 10));
  EXPECT_FALSE(pool->get(CpuFrame::Format::BGRA, 20000, 10));
}

TEST(Frames, MalformedFrameIsRefused) {
  REQUIRE_GPU();
  CpuFrame f;
  f.width = 4, f.height = 4;
  f.strides[0] = 16;
  f.planes[0].resize(8);  // far too short for 4 rows
  FrameUploader up;
  EXPECT_FALSE(up.upload(f));
}

// Packed 4:2:2 holds two pixels in four bytes: each pixel keeps its own luma and the pair's
// chroma, in the byte order of its format and the matrix the frame names.
TEST(Frames, PackedFourTwoTwoPixelsKeepTheirOwnLuma) {
  REQUIRE_GPU();
  struct Case {
    CpuFrame::Format format;
    CpuFrame::Matrix matrix;
    int y0, y1, u, v;
    Bgra even, odd;
  } cases[] = {
      {CpuFrame::Format::YUYV, CpuFrame::Matrix::BT709, 235, 16, 128, 128, {255, 255, 255, 255}, {0, 0, 0, 255}},
      {CpuFrame::Format::UYVY, CpuFrame::Matrix::BT709, 16, 235, 128, 128, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {CpuFrame::Format::YUYV, CpuFrame::Matrix::BT709, 63, 63, 102, 240, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {CpuFrame::Format::UYVY, CpuFrame::Matrix::BT601, 81, 81, 90, 240, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {CpuFrame::Format::YUYV, CpuFrame::Matrix::BT601, 41, 41, 240, 110, {255, 0, 0, 255}, {255, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    auto pool = FramePool::make();
    auto f = pool->get(c.format, 8, 4);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->strides[0], 16);
    f->matrix = c.matrix;
    const bool yuyv = c.format == CpuFrame::Format::YUYV;
    for (size_t i = 0; i < f->planes[0].size(); i += 4) {
      uint8_t* p = &f->planes[0][i];
      if (yuyv) p[0] = static_cast<uint8_t>(c.y0), p[1] = static_cast<uint8_t>(c.u), p[2] = static_cast<uint8_t>(c.y1), p[3] = static_cast<uint8_t>(c.v);
      else p[0] = static_cast<uint8_t>(c.u), p[1] = static_cast<uint8_t>(c.y0), p[2] = static_cast<uint8_t>(c.v), p[3] = static_cast<uint8_t>(c.y1);
    }
    FrameUploader up;
    auto tex = up.upload(*f);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 8);
    auto px = tex->readBGRA();
    for (int x = 0; x < 8; ++x) {
      auto got = at(px, 8, x, 1);
      Bgra want = x % 2 ? c.odd : c.even;
      EXPECT_TRUE(near(got, want, 4)) << "x " << x << ": " << text(got) << " want " << text(want);
    }
  }
}
