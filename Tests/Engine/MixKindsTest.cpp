// Every transition kind at p = 0, 0.5 and 1 against a CPU reference of the mix maths, on a
// solid red outgoing and a solid blue incoming picture. Pixels within reach of an edge of the
// reference (a wipe line, a circle rim) are not compared: the rasteriser may land either side.
#include <cmath>
#include <functional>

#include "Engine/Compositor.h"
#include "Engine/TransitionList.h"
#include "GpuFixture.h"

using namespace GpuFixture;

namespace {
const int W = 64, H = 36;
using V = std::array<double, 4>;  // r, g, b, a in 0..1
const V kA = {1, 0, 0, 1}, kB = {0, 0, 1, 1}, kClear = {0, 0, 0, 0}, kBlack = {0, 0, 0, 1}, kWhite = {1, 1, 1, 1};

V mixv(V a, V b, double t) {
  V r;
  for (int k = 0; k < 4; ++k) r[k] = a[k] + (b[k] - a[k]) * t;
  return r;
}
V over(V b, V a) {
  V r;
  for (int k = 0; k < 4; ++k) r[k] = b[k] * b[3] + a[k] * (1 - b[3]);
  return r;
}
V sample(V c, double u, double v) { return (u < 0 || v < 0 || u > 1 || v > 1) ? kClear : c; }

// The reference: what the mix shows at pixel centre (x, y).
V reference(int type, double p, double x, double y) {
  double e = p < 0.5 ? 2 * p * p : 1 - (2 - 2 * p) * (2 - 2 * p) / 2;
  double u = x / W, v = y / H;
  auto edge = [&](V c, double d) { return (d <= 2 && e > 0) ? mixv(c, kWhite, 0.85) : c; };
  switch (type) {
    case 1: return over(sample(kB, u - (1 - e), v), sample(kA, u + e, v));
    case 2: return over(sample(kB, u + (1 - e), v), sample(kA, u - e, v));
    case 3: return over(sample(kB, u, v - (1 - e)), sample(kA, u, v + e));
    case 4: return over(sample(kB, u, v + (1 - e)), sample(kA, u, v - e));
    case 5: return edge(x < W * e ? kB : kA, std::abs(x - W * e));
    case 6: return edge(x >= W * (1 - e) ? kB : kA, std::abs(x - W * (1 - e)));
    case 7: return edge(y < H * e ? kB : kA, std::abs(y - H * e));
    case 8: return edge(y >= H * (1 - e) ? kB : kA, std::abs(y - H * (1 - e)));
    case 9: return std::hypot(x - W / 2.0, y - H / 2.0) <= e * std::hypot(W, H) / 2 ? kB : kA;
    case 10: return std::abs(x - W / 2.0) <= W * e / 2 ? kB : kA;
    case 11: return std::fmod(y, H / 8.0) < H / 8.0 * e ? kB : kA;
    case 12: return mixv(sample(kA, (u - 0.5) / (1 + 0.6 * e) + 0.5, (v - 0.5) / (1 + 0.6 * e) + 0.5), kB, e);
    case 13: {
      V b2 = sample(kB, (u - 0.5) / (0.6 + 0.4 * e) + 0.5, (v - 0.5) / (0.6 + 0.4 * e) + 0.5);
      V r;
      for (int k = 0; k < 4; ++k) r[k] = kA[k] * (1 - b2[3] * e) + b2[k] * e;
      return r;
    }
    case 14: return p < 0.5 ? mixv(kA, kBlack, 2 * p) : mixv(kB, kBlack, 2 * (1 - p));
    case 15: return p < 0.5 ? mixv(kA, kWhite, 2 * p) : mixv(kB, kWhite, 2 * (1 - p));
    case 16: {
      double f = 1 - std::abs(2 * p - 1);
      return mixv(p < 0.5 ? kA : kB, kWhite, f * f);
    }
    default: return mixv(kA, kB, p);
  }
}

Bgra bytes(V c) {
  auto b = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
  return {b(c[2]), b(c[1]), b(c[0]), b(c[3])};
}

// True when the reference is the same all around (x, y), so the pixel is away from any edge.
bool steady(int type, double p, double x, double y) {
  Bgra c = bytes(reference(type, p, x, y));
  for (double dx : {-3.0, 0.0, 3.0})
    for (double dy : {-3.0, 0.0, 3.0})
      if (!near(bytes(reference(type, p, x + dx, y + dy)), c, 2)) return false;
  return true;
}
}  // namespace

TEST(MixKinds, EveryKindMatchesTheReferenceAtStartMiddleAndEnd) {
  REQUIRE_GPU();
  auto comp = Compositor::make(W, H);
  ASSERT_TRUE(comp);
  auto a = solid(W, H, {0, 0, 255, 255});
  auto b = solid(W, H, {255, 0, 0, 255});
  auto out = GpuTexture::make(W, H);
  const int kinds = 17;  // the rows the mix pass draws; "stinger" and "cut" never reach it
  for (int type = 0; type <= kinds; ++type) {
    for (double p : {0.0, 0.5, 1.0}) {
      SCOPED_TRACE("kind " + std::to_string(type) + " (" + TransitionList::all()[std::min(type, 16)].id + ") p=" + std::to_string(p));
      auto cb = comp->commandBuffer();
      auto clear = solid(W, H, {0, 0, 0, 0});
      ASSERT_TRUE(comp->blit(*cb, *out, *clear));  // a defined start under the quad
      ASSERT_TRUE(comp->mix(*cb, *out, *a, *b, static_cast<float>(p), type == kinds ? 99 : type));
      cb->waitUntilCompleted();
      auto px = out->readBGRA();
      int refType = type == kinds ? 0 : type;  // an unknown kind is a fade
      int compared = 0;
      for (int y = 1; y < H; y += 5)
        for (int x = 1; x < W; x += 5) {
          double cx = x + 0.5, cy = y + 0.5;
          if (!steady(refType, p, cx, cy)) continue;
          ++compared;
          Bgra want = bytes(reference(refType, p, cx, cy));
          Bgra got = at(px, W, x, y);
          EXPECT_TRUE(near(got, want, 3)) << "at " << x << "," << y << " got " << text(got) << " want " << text(want);
        }
      EXPECT_GT(compared, 0);
    }
  }
}

TEST(MixKinds, RowsFollowTheTransitionsTable) {
  struct Case {
    const char* type;
    int row;
  } cases[] = {{"fade", 0}, {"wipeleft", 6}, {"flash", 16}, {"cut", 0}, {"stinger", 0}, {"sparkle", 0}};
  for (const auto& c : cases) EXPECT_EQ(TransitionList::mixRow(c.type), c.row) << c.type;
  EXPECT_EQ(TransitionList::all().size(), 19u);
}
