#include <gtest/gtest.h>

#include <QPainter>
#include <random>

#include "Engine/Looks/Guided.h"
#include "Engine/Looks/MaskPass.h"
#include "Platform/Vision/MarkerSegmenter.h"

namespace {
// The filter written the slow, obvious way: bilinear resample, then every box mean summed
// directly over its clipped window in double precision.
std::vector<float> bruteForce(const std::vector<float>& I, const std::vector<float>& m, int mw, int mh, int W, int H,
                              int r, double eps) {
  std::vector<double> p(size_t(W) * H);
  for (int j = 0; j < H; ++j)
    for (int k = 0; k < W; ++k) {
      double sy = (j + 0.5) * mh / H - 0.5, sx = (k + 0.5) * mw / W - 0.5;
      int y0 = std::max(int(std::floor(sy)), 0), x0 = std::max(int(std::floor(sx)), 0);
      int y1 = std::min(y0 + 1, mh - 1), x1 = std::min(x0 + 1, mw - 1);
      double fy = std::clamp(sy - y0, 0.0, 1.0), fx = std::clamp(sx - x0, 0.0, 1.0);
      auto at = [&](int y, int x) { return double(m[size_t(y) * mw + x]); };
      p[size_t(j) * W + k] = (1 - fy) * ((1 - fx) * at(y0, x0) + fx * at(y0, x1)) + fy * ((1 - fx) * at(y1, x0) + fx * at(y1, x1));
    }
  auto box = [&](const std::function<double(size_t)>& f, int y, int x) {
    double sum = 0;
    int n = 0;
    for (int yy = std::max(y - r, 0); yy < std::min(y + r + 1, H); ++yy)
      for (int xx = std::max(x - r, 0); xx < std::min(x + r + 1, W); ++xx, ++n) sum += f(size_t(yy) * W + xx);
    return sum / n;
  };
  std::vector<double> a(p.size()), b(p.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double mI = box([&](size_t i) { return I[i]; }, y, x), mp = box([&](size_t i) { return p[i]; }, y, x);
      double mII = box([&](size_t i) { return double(I[i]) * I[i]; }, y, x);
      double mIp = box([&](size_t i) { return I[i] * p[i]; }, y, x);
      size_t i = size_t(y) * W + x;
      a[i] = (mIp - mp * mI) / (mII - mI * mI + eps);
      b[i] = mp - a[i] * mI;
    }
  std::vector<float> q(p.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * W + x;
      double ma = box([&](size_t j) { return a[j]; }, y, x), mb = box([&](size_t j) { return b[j]; }, y, x);
      q[i] = float(std::clamp(ma * I[i] + mb, 0.0, 1.0));
    }
  return q;
}
}  // namespace

TEST(Guided, MatchesTheBruteForceFilter) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  struct Case {
    int mw, mh, W, H, r;
    double eps;
  } cases[] = {{13, 9, 40, 30, 7, 0.004}, {40, 30, 40, 30, 3, 0.0008}, {20, 40, 23, 17, 11, 0.004}, {1, 1, 8, 8, 2, 0.01}};
  Guided g;  // one record for every case: buffers are remade when the size changes
  for (const auto& c : cases) {
    std::vector<float> I(size_t(c.W) * c.H), m(size_t(c.mw) * c.mh);
    for (size_t i = 0; i < I.size(); ++i) I[i] = (i % c.W < size_t(c.W / 2)) ? 0.2f + 0.1f * u(rng) : 0.8f - 0.1f * u(rng);
    for (auto& v : m) v = u(rng);
    auto want = bruteForce(I, m, c.mw, c.mh, c.W, c.H, c.r, c.eps);
    auto got = g.run(I, m, c.mw, c.mh, c.W, c.H, c.r, c.eps);
    ASSERT_EQ(got.size(), want.size());
    float worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::fabs(got[i] - want[i]));
    EXPECT_LT(worst, 1e-4) << c.W << "x" << c.H << " r " << c.r;
  }
}

TEST(MaskPass, OptionsFromKeySettings) {
  struct Case {
    json key;
    MaskOptions want;
  } cases[] = {
      {json::object(), {0.4, 0, 0}},
      {{{"smoothT", 0}}, {0, 0, 0}},
      {{{"smoothT", "x"}}, {0, 0, 0}},
      {{{"smoothT", 2}, {"hair", -1}}, {0.9, 0, 0}},
      {{{"hair", 5}, {"blur", 0.5}}, {0.4, 1, 0}},  // blur only counts in person mode
      {{{"mode", "both"}, {"blur", 0.5}}, {0.4, 0, 0}},
      {{{"mode", "person"}, {"blur", 3}}, {0.4, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskOptions::from(c.key), c.want) << c.key.dump();
  EXPECT_EQ(MaskPass::radius(0), 7);
  EXPECT_EQ(MaskPass::radius(1), 11);
  EXPECT_DOUBLE_EQ(MaskPass::eps(0), 0.004);
  EXPECT_NEAR(MaskPass::eps(1), 0.0008, 1e-12);
}

namespace {
// A grey room with a magenta "person" block in the middle.
QImage scene(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(90, 110, 120));
  QPainter p(&img);
  p.fillRect(QRect(w * 3 / 8, h / 4, w / 4, h * 3 / 4), QColor(255, 0, 255));
  return img;
}
}  // namespace

TEST(MaskPass, SizesFollowThePictureShape) {
  MarkerSegmenter seg(255, 0, 255);
  struct Case {
    int w, h, gh, rh;
  } cases[] = {{1920, 1080, 270, 216}, {1080, 1920, 853, 683}, {400, 1, 2, 2}};
  for (const auto& c : cases) {
    MaskWork work;
    auto out = MaskPass::run(work, scene(c.w, c.h), {0.4, 0, 0.5}, seg);
    ASSERT_TRUE(out) << c.w << "x" << c.h;
    EXPECT_EQ(out->width, 480);
    EXPECT_EQ(out->height, c.gh);
    EXPECT_EQ(out->mask.size(), size_t(480) * c.gh);
    EXPECT_EQ(out->room.size(), QSize(384, c.rh));
  }
}

TEST(MaskPass, MarksThePersonAndBlursTheRoom) {
  MarkerSegmenter seg(255, 0, 255);
  MaskWork work;
  auto out = MaskPass::run(work, scene(640, 360), {0, 0, 0.3}, seg);
  ASSERT_TRUE(out);
  auto m = [&](int x, int y) { return out->mask[size_t(y) * 480 + x]; };
  EXPECT_GT(m(240, 200), 240);  // inside the person
  EXPECT_LT(m(20, 20), 15);     // the room
  EXPECT_LT(m(460, 250), 15);
  // Room: the person is taken out before the blur, so beside the person the room keeps its
  // grey instead of a magenta halo.
  // (A plain blur of the whole picture gives green 80 six pixels from the person's edge.)
  QColor far = out->room.pixelColor(20, 20), beside = out->room.pixelColor(138, 150);
  EXPECT_NEAR(far.green(), 110, 4);
  EXPECT_GT(beside.green(), 92) << beside.name().toStdString();
  EXPECT_EQ(out->room.pixelColor(20, 20).alpha(), 255);

  MaskWork none;
  EXPECT_TRUE(MaskPass::run(none, scene(64, 36), {0.4, 0, 0}, seg)->room.isNull());
}

TEST(MaskPass, TimeSmoothingKeepsSmallChangesAndTakesLargeOnes) {
  struct Steady : Segmenter {
    uint8_t v = 0;
    std::optional<SegmentMask> segment(const SegmentPicture&) override {
      return SegmentMask{4, 4, std::vector<uint8_t>(16, v)};
    }
  } seg;
  MaskWork work;
  QImage pic = scene(32, 32);
  seg.v = 100;
  MaskPass::run(work, pic, {0.9, 0, 0}, seg);
  EXPECT_NEAR(work.prev[0], 100 / 255.0, 1e-6);  // the first pass is taken whole
  seg.v = 120;  // a small change: 1 - 4·0.078 = 0.69 of 0.9 is kept
  MaskPass::run(work, pic, {0.9, 0, 0}, seg);
  double d = 20 / 255.0, k = (1 - 4 * d) * 0.9;
  EXPECT_NEAR(work.prev[0], 120 / 255.0 * (1 - k) + 100 / 255.0 * k, 1e-5);
  seg.v = 255;  // a change of a quarter or more is taken whole
  MaskPass::run(work, pic, {0.9, 0, 0}, seg);
  EXPECT_NEAR(work.prev[0], 1.0, 1e-6);

  struct Nothing : Segmenter {
    std::optional<SegmentMask> segment(const SegmentPicture&) override { return std::nullopt; }
  } fails;
  EXPECT_FALSE(MaskPass::run(work, pic, {}, fails));
}
