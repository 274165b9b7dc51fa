// The program converter: BT.709 video-range values for known colours in NV12 and UYVY, scaling
// a smaller picture to fill the frame, odd sizes that stay inside their planes, and the
// read-back slots it keeps for the next frame; each with NV12 drawn on the GPU and made on the
// processor from the picture read back (what a software renderer uses).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Output/Encode/ProgramConverter.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuTexture.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {
struct Rgb {
  int r, g, b;
};
struct Yuv {
  int y, cb, cr;
};

Yuv expected(Rgb c) {
  double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  return {int(std::lround(16 + 219 * l)), int(std::lround(128 + 224 * (b - l) / 1.8556)), int(std::lround(128 + 224 * (r - l) / 1.5748))};
}

// A picture whose columns left of `split` are `left` and the rest `right`.
TexturePtr picture(int w, int h, Rgb left, Rgb right, int split) {
  auto t = GpuTexture::make(w, h);
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = x < split ? left : right;
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r), p[3] = 255;
    }
  if (t) t->upload(px.data());
  return t;
}

std::shared_ptr<AVFrame> frame(int format, int w, int h) {
  std::shared_ptr<AVFrame> f(av_frame_alloc(), [](AVFrame* p) { av_frame_free(&p); });
  f->format = format, f->width = w, f->height = h;
  if (av_frame_get_buffer(f.get(), 64) < 0) return nullptr;
  for (int p = 0; p < 2 && f->buf[p]; ++p) std::fill_n(f->buf[p]->data, f->buf[p]->size, uint8_t(0xAB));
  return f;
}

// Runs one conversion to the end; true when the frame was filled.
bool convert(ProgramConverter& c, GpuTexture& source, const std::shared_ptr<AVFrame>& into) {
  auto cb = CommandBuffer::make();
  if (!cb) return false;
  bool filled = false, called = false;
  auto done = [&](bool ok) { filled = ok, called = true; };
  bool queued = into->format == AV_PIX_FMT_NV12 ? c.nv12(source, into, *cb, done) : c.uyvy(source, into, *cb, done);
  cb->commit();
  cb->waitUntilCompleted();
  // The processor's conversion finishes on its own thread and reports on the main queue.
  QElapsedTimer waited;
  waited.start();
  while (queued && !called && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return queued && filled;
}

int lumaAt(const AVFrame& f, int x, int y) { return f.data[0][y * f.linesize[0] + x]; }
Yuv nv12At(const AVFrame& f, int x, int y) {
  const uint8_t* c = f.data[1] + (y / 2) * f.linesize[1] + (x / 2) * 2;
  return {lumaAt(f, x, y), c[0], c[1]};
}

void expectNear(Yuv got, Yuv want, const std::string& what) {
  EXPECT_NEAR(got.y, want.y, 1) << what << " Y";
  EXPECT_NEAR(got.cb, want.cb, 1) << what << " Cb";
  EXPECT_NEAR(got.cr, want.cr, 1) << what << " Cr";
}

// The parameter: NV12 made on the processor.
class ProgramConverterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure();
    setenv("VL_CPU_CONVERT", GetParam() ? "1" : "0", 1);
    converter = ProgramConverter::make();
    unsetenv("VL_CPU_CONVERT");
    ASSERT_TRUE(converter);
  }
  std::unique_ptr<ProgramConverter> converter;
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Both, ProgramConverterTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Processor" : "Gpu"); });

TEST_P(ProgramConverterTest, KnownColoursInBothLayouts) {
  struct Case {
    const char* name;
    Rgb c;
    Yuv want;
  } cases[] = {
      {"black", {0, 0, 0}, {16, 128, 128}},
      {"white", {255, 255, 255}, {235, 128, 128}},
      {"grey", {128, 128, 128}, expected({128, 128, 128})},
      {"red", {255, 0, 0}, expected({255, 0, 0})},
      {"green", {0, 255, 0}, expected({0, 255, 0})},
      {"blue", {0, 0, 255}, expected({0, 0, 255})},
  };
  for (const auto& k : cases) {
    auto src = picture(64, 48, k.c, k.c, 64);
    ASSERT_TRUE(src);
    auto nv = frame(AV_PIX_FMT_NV12, 64, 48);
    ASSERT_TRUE(convert(*converter, *src, nv)) << k.name;
    for (auto [x, y] : {std::pair{0, 0}, {63, 47}, {31, 20}}) expectNear(nv12At(*nv, x, y), k.want, std::string(k.name) + " nv12");
    auto uy = frame(AV_PIX_FMT_UYVY422, 64, 48);
    ASSERT_TRUE(convert(*converter, *src, uy)) << k.name;
    const uint8_t* p = uy->data[0] + 10 * uy->linesize[0] + 8 * 4;  // pixels 16 and 17 of row 10
    expectNear({p[1], p[0], p[2]}, k.want, std::string(k.name) + " uyvy Y0");
    EXPECT_NEAR(p[3], k.want.y, 1) << k.name << " uyvy Y1";
  }
}

TEST_P(ProgramConverterTest, SmallerPictureIsScaledToFillTheFrame) {
  // Left half white, right half black, at half the frame's size: the frame's halves follow.
  auto src = picture(32, 24, {255, 255, 255}, {0, 0, 0}, 16);
  auto nv = frame(AV_PIX_FMT_NV12, 64, 48);
  ASSERT_TRUE(convert(*converter, *src, nv));
  EXPECT_EQ(lumaAt(*nv, 0, 0), 235);
  EXPECT_EQ(lumaAt(*nv, 29, 47), 235);
  EXPECT_EQ(lumaAt(*nv, 34, 0), 16);
  EXPECT_EQ(lumaAt(*nv, 63, 47), 16);
  // UYVY pairs take each of their two pixels' own luma: white then black across the edge.
  auto edge = picture(64, 4, {255, 255, 255}, {0, 0, 0}, 33);
  auto uy = frame(AV_PIX_FMT_UYVY422, 64, 4);
  ASSERT_TRUE(convert(*converter, *edge, uy));
  const uint8_t* p = uy->data[0] + 16 * 4;  // pixels 32 and 33
  EXPECT_EQ(p[1], 235);
  EXPECT_EQ(p[3], 16);
}

TEST_P(ProgramConverterTest, OddSizesStayInsideThePlanes) {
  auto src = picture(63, 47, {255, 255, 255}, {255, 255, 255}, 63);
  auto nv = frame(AV_PIX_FMT_NV12, 63, 47);
  ASSERT_TRUE(convert(*converter, *src, nv));
  EXPECT_EQ(lumaAt(*nv, 62, 46), 235);  // the last column and row have luma
  ASSERT_GT(nv->linesize[0], 63);
  EXPECT_EQ(nv->data[0][5 * nv->linesize[0] + 63], 0xAB) << "luma written past the row";
  EXPECT_EQ(nv->data[1][5 * nv->linesize[1] + 62], 0xAB) << "chroma written for the unpaired last column";
}

TEST_P(ProgramConverterTest, ReadBackSlotsAreReusedUntilTheSizeChanges) {
  auto src = picture(64, 48, {1, 2, 3}, {1, 2, 3}, 64);
  EXPECT_EQ(converter->spareSlots(), 0u);
  ASSERT_TRUE(convert(*converter, *src, frame(AV_PIX_FMT_NV12, 64, 48)));
  ASSERT_TRUE(convert(*converter, *src, frame(AV_PIX_FMT_NV12, 64, 48)));
  EXPECT_EQ(converter->spareSlots(), 1u);
  ASSERT_TRUE(convert(*converter, *src, frame(AV_PIX_FMT_NV12, 32, 24)));
  EXPECT_EQ(converter->spareSlots(), 1u) << "the old size's slot is dropped";
  // A frame of the wrong format is refused before any GPU work.
  auto cb = CommandBuffer::make();
  EXPECT_FALSE(converter->nv12(*src, frame(AV_PIX_FMT_UYVY422, 64, 48), *cb, nullptr));
}
